#include "core/outbox/outbox_replayer.h"

#include "core/async/clock.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/outbox/online_flags.h"
#include "core/outbox/outbox_service.h"

OutboxReplayer::OutboxReplayer(OutboxService& outbox, std::chrono::milliseconds retryDelay,
                               QObject* parent)
    : QObject(parent), outbox_(outbox) {
  retry_.setSingleShot(true);
  retry_.setInterval(clampTimerInterval(retryDelay.count()));
  connect(&retry_, &QTimer::timeout, this, &OutboxReplayer::onRetry);
}

void OutboxReplayer::start(OnlineFlags* onlineFlags) {
  QObject::disconnect(subscription_);
  subscription_ = connect(onlineFlags, &OnlineFlags::flag, this, &OutboxReplayer::onFlag);
  // A state reported before the replayer started counts as the first element.
  if (const auto online = onlineFlags->latest()) outbox_.setOnline(*online);
  drainDetached();
}

void OutboxReplayer::signedIn() {
  if (outbox_.online()) drainDetached();
}

void OutboxReplayer::onFlag(bool online) {
  outbox_.setOnline(online);
  if (online) drainDetached();
}

void OutboxReplayer::onRetry() {
  // While offline the next true flag drains instead.
  if (outbox_.online()) drainDetached();
}

void OutboxReplayer::drainDetached() {
  detached(_drainWithRetry(), QStringLiteral("outbox drain"));
}

QCoro::Task<void> OutboxReplayer::_drainWithRetry() {
  CoGuard guard(this);
  const bool drained = co_await outbox_.drain();
  if (!guard) co_return;
  retry_.stop();
  if (!drained) retry_.start();
}
