#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <optional>
#include <utility>

// How many operations of a queue one user had queued; no user: records that name no owner.
struct OutboxOwnerCount {
  std::optional<qint64> userId;
  int operations = 0;
  bool operator==(const OutboxOwnerCount&) const = default;
};

// What the user is told about the offline queue's file itself, as opposed to one operation.
struct OutboxStoreNotice {
  enum class Kind {
    // The outcome of a replay could not be written: nothing more is sent until it can be.
    stalled,
    // Queued operations could not be read (SQLite found the file damaged); what was there
    // is kept aside, unsent.
    setAside,
  };
  OutboxStoreNotice(Kind of = Kind::stalled, int count = -1, QString copy = {},
                    QList<OutboxOwnerCount> byOwner = {})
      : kind(of), operations(count), keptAs(std::move(copy)), owners(std::move(byOwner)) {}

  Kind kind = Kind::stalled;
  // For `setAside`: how many operations were set aside; negative when that cannot be told.
  int operations = -1;
  // For `setAside`: where the copy is kept, and how many of its operations each user queued
  // (absent: records of the versions that named no owner), in the order of the users' ids.
  QString keptAs;
  QList<OutboxOwnerCount> owners;

  bool operator==(const OutboxStoreNotice&) const = default;
};

Q_DECLARE_METATYPE(OutboxStoreNotice)

// The warning shown for the notice, in the current language; for a copy set aside, to the
// signed-in user `reader` (how many of its operations were theirs).
QString outboxStoreWarning(const OutboxStoreNotice& notice,
                           std::optional<qint64> reader = std::nullopt);
