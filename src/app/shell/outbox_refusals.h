#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>
#include <variant>

#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/outbox_store_notice.h"

// What the offline queue could not do, each kept in sight until the user closes its warning: the
// queued operations it gave up on (the server refused them at replay, or they could not be sent)
// and the copies of the queue's file it had to set aside as damaged (whose operations, how many,
// not sent, where the copy is). A toast of a few seconds is easily missed, and the work it names
// was not done. Oldest first.
class OutboxRefusals : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Read from the home shell's state")
  // One warning per entry, in the current language.
  Q_PROPERTY(QStringList warnings READ warnings NOTIFY changed)

 public:
  explicit OutboxRefusals(QObject* parent = nullptr) : QObject(parent) {}

  void add(const OutboxDropNotice& notice);
  // A copy of the queue set aside (a notice of kind setAside): it stays until a signed-in
  // worker closes it, which `setAsideAcknowledged` tells.
  void addSetAside(const OutboxStoreNotice& notice);
  // The signed-in user who reads the warnings (a copy's operations that were theirs are counted
  // apart); absent while nobody is signed in.
  void setReader(std::optional<qint64> reader);
  // The user has seen the warning at `index`; an index out of range changes nothing, nor does
  // closing a copy's warning while nobody is signed in.
  Q_INVOKABLE void dismiss(int index);

  QStringList warnings() const;
  int size() const { return int(notices_.size()); }

 Q_SIGNALS:
  void changed();
  // A signed-in worker closed the warning of the copy kept as `keptAs`.
  void setAsideAcknowledged(const QString& keptAs);

 private:
  QList<std::variant<OutboxDropNotice, OutboxStoreNotice>> notices_;
  std::optional<qint64> reader_;
};
