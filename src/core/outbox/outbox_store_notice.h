#pragma once

#include <QMetaType>
#include <QString>

// What the user is told about the offline queue's file itself, as opposed to one operation.
struct OutboxStoreNotice {
  enum class Kind {
    // The outcome of a replay could not be written: nothing more is sent until it can be.
    stalled,
    // Queued operations could not be read (SQLite found the file damaged); what was there
    // is kept aside, unsent.
    setAside,
  };
  Kind kind = Kind::stalled;
  // For `setAside`: how many operations were set aside; negative when that cannot be told.
  int operations = -1;

  bool operator==(const OutboxStoreNotice&) const = default;
};

Q_DECLARE_METATYPE(OutboxStoreNotice)

// The warning shown for the notice, in the current language.
QString outboxStoreWarning(const OutboxStoreNotice& notice);
