#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

#include "core/outbox/outbox_notice.h"

// What the offline queue could not do for the signed-in worker, each kept in sight until that
// worker closes its warning: their queued operations it gave up on (the server refused them at
// replay, or they could not be sent) and the copies of the queue's file it had to set aside as
// damaged that held operations of theirs (whose, how many, not sent, where the copy is). A toast
// of a few seconds is easily missed, and the work it names was not done. Oldest first. The queue
// keeps them per worker (OutboxService::notices): closing one ends it for this worker only.
class OutboxRefusals : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read from the home shell's state")
  // One warning per entry, in the current language.
  Q_PROPERTY(QStringList warnings READ warnings NOTIFY changed)

 public:
  explicit OutboxRefusals(QObject* parent = nullptr) : QObject(parent) {}

  // What the signed-in worker is told now (the queue's notices for them).
  void show(const QList<OutboxNotice>& notices);
  // The signed-in user who reads the warnings (a copy's operations that were theirs are counted
  // apart); absent while nobody is signed in.
  void setReader(std::optional<qint64> reader);
  // The user has seen the warning at `index` (`acknowledged`); an index out of range changes
  // nothing, nor does closing one while nobody is signed in.
  Q_INVOKABLE void dismiss(int index);

  QStringList warnings() const;
  int size() const { return int(notices_.size()); }

 Q_SIGNALS:
  void changed();
  // The signed-in worker closed the warning about `about` (OutboxNotice::about).
  void acknowledged(const QString& about);

 private:
  QList<OutboxNotice> notices_;
  std::optional<qint64> reader_;
};
