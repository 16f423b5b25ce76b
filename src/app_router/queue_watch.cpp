#include "app_router/queue_watch.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"
#include "core/state/state_holder.h"

QueueWatch::QueueWatch(OutboxService& outbox, StateHolder& holder, QueueFollower& follower,
                       QStringList kinds)
    : QObject(&holder),
      outbox_(&outbox),
      holder_(holder),
      follower_(follower),
      kinds_(std::move(kinds)) {
  // Queued: a drain says that what waits changed before it says which operation left, and the
  // count is to wait for the read that operation calls for.
  connect(&outbox, &OutboxService::waitingChanged, this, &QueueWatch::count, Qt::QueuedConnection);
  connect(&outbox, &OutboxService::operationSettled, this, &QueueWatch::settled);
  // An action of the page ended (or the holder changed otherwise): an owed read may start now.
  // Queued, so that it never starts inside the holder's own publication.
  connect(&holder, &StateHolder::stateChanged, this, &QueueWatch::rereadIfOwed,
          Qt::QueuedConnection);
  count();
}

void QueueWatch::count() {
  if (!outbox_ || holder_.isClosed() || rereadPending()) return;
  QList<QueuedOperation> waiting;
  try {
    for (const QString& kind : kinds_)
      outbox_->hasPending(kind, [&waiting, &kind](const QJsonObject& payload) {
        waiting.append({kind, payload});
        return false;  // on to the next: every record of the kind is visited
      });
  } catch (...) {
    // A queue that cannot be read now leaves what was shown; the next change counts again.
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Counting what waits"));
    return;
  }
  if (shown_ == waiting) return;
  shown_ = waiting;
  follower_.showWaiting(waiting);
}

void QueueWatch::settled(const QString& kind, const QJsonObject& payload) {
  if (holder_.isClosed() || !kinds_.contains(kind)) return;
  if (!follower_.concerns(QueuedOperation{kind, payload})) return;
  owed_ = true;
  rereadIfOwed();
}

void QueueWatch::rereadIfOwed() {
  if (!owed_ || rereading_ || holder_.isClosed() || !follower_.mayReread()) return;
  owed_ = false;
  detached(reread(), QStringLiteral("read after the offline queue"));
}

QCoro::Task<void> QueueWatch::reread() {
  CoGuard guard(this);
  rereading_ = true;
  try {
    co_await follower_.rereadQuietly();
  } catch (...) {
    reportUnexpectedFailure(std::current_exception(), QStringLiteral("Read after the queue"));
  }
  if (!guard) co_return;
  rereading_ = false;
  // What was read is shown: what waits now goes with it.
  count();
  rereadIfOwed();
}

QueueWatch* followQueue(StateHolder& holder, QueueFollower& follower, QStringList kinds) {
  OutboxService* outbox = ServiceRegistry::current().find<OutboxService>();
  if (!outbox) return nullptr;
  return new QueueWatch(*outbox, holder, follower, std::move(kinds));
}
