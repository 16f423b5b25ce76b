#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QStringList>

#include "core/outbox/outbox_drop_notice.h"

// The queued operations that the offline queue gave up on (the server refused them at replay, or
// they could not be sent), each kept in sight until the user closes its warning: a toast of a few
// seconds is easily missed, and the work it names was not done. Oldest first.
class OutboxRefusals : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read from the home shell's state")
  // One warning per operation, in the current language.
  Q_PROPERTY(QStringList warnings READ warnings NOTIFY changed)

 public:
  explicit OutboxRefusals(QObject* parent = nullptr) : QObject(parent) {}

  void add(const OutboxDropNotice& notice);
  // The user has seen the warning at `index`; an index out of range changes nothing.
  Q_INVOKABLE void dismiss(int index);

  QStringList warnings() const;
  int size() const { return int(notices_.size()); }

 Q_SIGNALS:
  void changed();

 private:
  QList<OutboxDropNotice> notices_;
};
