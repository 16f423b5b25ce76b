#include "core/outbox/outbox_replayer.h"

#include <algorithm>
#include <utility>

#include "core/async/clock.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/outbox/online_flags.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"

OutboxReplayer::OutboxReplayer(OutboxService& outbox, OutboxRetryPace pace, QObject* parent)
    : QObject(parent), outbox_(outbox), pace_(pace), nextDelay_(pace.first) {
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &OutboxReplayer::onRetry);
  // An operation stored while nothing is scheduled (the queue was empty, the server went away
  // since) starts the pace.
  connect(&outbox_, &OutboxService::pendingCountChanged, this, &OutboxReplayer::onPendingCount);
  connect(&outbox_, &OutboxService::drainRequested, this, &OutboxReplayer::onDrainRequested);
}

void OutboxReplayer::start(OnlineFlags* onlineFlags) {
  QObject::disconnect(subscription_);
  subscription_ = connect(onlineFlags, &OnlineFlags::flag, this, &OutboxReplayer::onFlag);
  // A state reported before the replayer started counts as the first element.
  if (const auto online = onlineFlags->latest()) outbox_.setOnline(*online);
  drainDetached();
}

void OutboxReplayer::signedIn() {
  resetPace();
  if (!outbox_.online()) return;
  // A drain that runs may have read the queue for nobody (or for the user before): the user's
  // work goes right after it rather than at the next retry, whatever their count says yet.
  if (draining_ || outbox_.isBusy()) {
    signedInMeanwhile_ = true;
    return;
  }
  drainDetached();
}

void OutboxReplayer::serverAnswered() {
  // The replays' own answers come while a drain runs.
  if (draining_ || earlyDrain_ || outbox_.isBusy() || outbox_.pendingCount() == 0) return;
  drainDetached(true);
}

void OutboxReplayer::onFlag(bool online) {
  outbox_.setOnline(online);
  if (!online) return;
  resetPace();
  drainDetached();
}

void OutboxReplayer::onPendingCount(int count) {
  if (count > 0 && !draining_ && !retry_.isActive()) armRetry();
}

void OutboxReplayer::onDrainRequested() {
  if (!outbox_.online()) return;
  // A running drain may have read the queue before the new work was stored: one more follows it.
  if (draining_ || outbox_.isBusy()) {
    drainAgain_ = true;
    return;
  }
  drainDetached();
}

void OutboxReplayer::onRetry() {
  // While offline the next true flag drains instead.
  if (outbox_.online()) drainDetached();
}

void OutboxReplayer::armRetry() {
  retry_.start(clampTimerInterval(nextDelay_.count()));
  nextDelay_ = std::min(nextDelay_ * 2, pace_.cap);
}

void OutboxReplayer::resetPace() {
  nextDelay_ = pace_.first;
}

void OutboxReplayer::drainDetached(bool early) {
  earlyDrain_ = early;
  detached(_drainWithRetry(), QStringLiteral("outbox drain"));
}

QCoro::Task<void> OutboxReplayer::_drainWithRetry() {
  CoGuard guard(this);
  draining_ = true;
  retry_.stop();
  bool drained = false;
  try {
    drained = co_await outbox_.drain();
  } catch (const OutboxStoreError&) {
    // The file cannot be used now (locked by another program, no space): the stall says so, and
    // the pace tries again, so that the queue goes on by itself once the file can be used.
    drained = false;
  } catch (...) {
    if (guard) draining_ = false;
    throw;
  }
  if (!guard) co_return;
  draining_ = false;
  if (std::exchange(signedInMeanwhile_, false) && outbox_.online()) {
    drainDetached();
    co_return;
  }
  if (drained) {
    resetPace();
    earlyDrain_ = false;
    if (std::exchange(drainAgain_, false) && outbox_.pendingCount() > 0) {
      drainDetached();
      co_return;
    }
  }
  // Kept operations, and those stored while the drain ran, are tried again on the pace.
  if (!drained || outbox_.pendingCount() > 0) armRetry();
}
