#include "core/session/session_manager.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/utilities/logger.h"
#include "features/auth/domain/auth_repository.h"

SessionManager::SessionManager(std::shared_ptr<Clock> clock,
                               std::chrono::milliseconds refreshMargin,
                               std::chrono::milliseconds immediateBelow, QObject* parent)
    : QObject(parent),
      clock_(std::move(clock)),
      refreshMargin_(refreshMargin),
      immediateBelow_(immediateBelow) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SessionManager::onTimeout);
}

void SessionManager::start() {
  connect(&locate<UserAuthCache>(), &UserAuthCache::loginStateChanged, this,
          &SessionManager::reschedule, Qt::UniqueConnection);
  reschedule();
}

std::optional<std::chrono::milliseconds> SessionManager::pendingRefreshDelay() const {
  if (!timer_.isActive()) return std::nullopt;
  return std::chrono::milliseconds(timer_.interval());
}

void SessionManager::reschedule() {
  timer_.stop();
  clamped_ = false;
  const UserAuthCache& cache = locate<UserAuthCache>();
  if (!cache.hasLogin()) return;
  // A token whose expiry cannot be read is never renewed ahead of time; the server's refusal
  // signs the user out when it comes.
  const std::optional<QDateTime> expiry = cache.accessTokenExpiresAt();
  if (!expiry) return;
  const qint64 delayMs = expiry->toMSecsSinceEpoch() - refreshMargin_.count() - clock_->nowMs();
  if (delayMs < immediateBelow_.count()) {
    detached(doRefresh(), QStringLiteral("session refresh"));
    return;
  }
  // Beyond what a timer holds (about 24.8 days) the timer wakes early and schedules again.
  const int interval = clampTimerInterval(delayMs);
  clamped_ = interval != delayMs;
  timer_.start(interval);
}

void SessionManager::onTimeout() {
  if (clamped_) {
    reschedule();
    return;
  }
  detached(doRefresh(), QStringLiteral("session refresh"));
}

QCoro::Task<void> SessionManager::doRefresh() {
  CoGuard guard(this);
  timer_.stop();
  if (!locate<UserAuthCache>().hasLogin()) co_return;
  bool failed = false;
  try {
    co_await locate<AuthRepository>().refresh();
  } catch (...) {
    debug(QStringLiteral("session refresh failed, signing out: ") + currentExceptionText());
    failed = true;
  }
  if (!guard) co_return;
  if (!failed) {
    // Storing renewed tokens leaves the login state as it was, so nobody else reschedules.
    reschedule();
    co_return;
  }
  co_await locate<UserAuthCache>().clearTokens();
}
