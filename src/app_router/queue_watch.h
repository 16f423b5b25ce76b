#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

#include "core/outbox/queue_follower.h"

class OutboxService;
class StateHolder;

// Follows the offline queue for one page's holder (see QueueFollower): what waits of the page's
// kinds is counted again whenever it changes, and an operation of those kinds that leaves the
// queue has the holder read itself again, quietly, once no action of its own runs.
//
// From the moment such an operation has left the queue until the read it calls for is shown, what
// waits is not counted again: the page keeps showing the operation as waiting beside the
// server's figures of before, instead of those figures alone. Several that leave meanwhile are
// read once more after the read on its way. A child of the holder: it goes with it.
class QueueWatch : public QObject {
  Q_OBJECT
 public:
  QueueWatch(OutboxService& outbox, StateHolder& holder, QueueFollower& follower,
             QStringList kinds);

  // A read that an operation called for is owed or on its way.
  bool rereadPending() const { return owed_ || rereading_; }

 private:
  void count();
  void settled(const QString& kind, const QJsonObject& payload);
  void rereadIfOwed();
  QCoro::Task<void> reread();

  QPointer<OutboxService> outbox_;
  StateHolder& holder_;
  QueueFollower& follower_;
  QStringList kinds_;
  // What the holder was last handed.
  std::optional<QList<QueuedOperation>> shown_;
  bool owed_ = false;
  bool rereading_ = false;
};

// Has `holder` follow the registry's offline queue for operations of `kinds` (nothing when the
// registry has no queue). Called by the page's binding, once, when it makes the holder.
QueueWatch* followQueue(StateHolder& holder, QueueFollower& follower, QStringList kinds);
template <class Holder>
QueueWatch* followQueue(Holder& holder, QStringList kinds) {
  return followQueue(holder, holder, std::move(kinds));
}
