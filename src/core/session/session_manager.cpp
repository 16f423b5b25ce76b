#include "core/session/session_manager.h"

#include <qcoro/qcorosignal.h>
#include <algorithm>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/connectivity/connectivity_bloc.h"
#include "core/repositories/user_auth_cache.h"
#include "core/utilities/logger.h"

SessionManager::SessionManager(UserAuthCache& session, SessionRenewal renewal,
                               ConnectivityBloc* connectivity, std::shared_ptr<Clock> clock,
                               SessionTimings timings, QObject* parent)
    : QObject(parent),
      session_(session),
      renewal_(std::move(renewal)),
      connectivity_(connectivity),
      clock_(std::move(clock)),
      timings_(timings) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &SessionManager::onTimeout);
  if (connectivity_)
    connect(connectivity_, &ConnectivityBloc::stateChanged, this, &SessionManager::onConnectivity);
}

SessionManager::~SessionManager() {
  session_.setRenewalGate({});
  // Calls waiting for a renewal go out with what they have rather than wait for ever.
  if (renewing_) Q_EMIT renewalEnded();
}

void SessionManager::start() {
  UserAuthCache& cache = session_;
  connect(&cache, &UserAuthCache::loginStateChanged, this, &SessionManager::onLoginStateChanged,
          Qt::UniqueConnection);
  cache.setRenewalGate([self = QPointer(this)]() -> QCoro::Task<bool> {
    if (!self) co_return true;
    co_return co_await self->awaitUsableToken();
  });
  reschedule();
}

std::optional<std::chrono::milliseconds> SessionManager::pendingRefreshDelay() const {
  if (!timer_.isActive()) return std::nullopt;
  return std::chrono::milliseconds(timer_.interval());
}

void SessionManager::onLoginStateChanged() {
  // A new session (or none) owes nothing to the old one's failed renewals.
  retryPending_ = false;
  reschedule();
}

void SessionManager::reschedule(bool afterRenewal) {
  timer_.stop();
  plannedAtMs_.reset();
  clamped_ = false;
  const UserAuthCache& cache = session_;
  if (!cache.hasLogin()) return;
  // A token whose expiry cannot be read is never renewed ahead of time; the server's refusal
  // signs the user out when it comes.
  const std::optional<QDateTime> expiry = cache.accessTokenExpiresAt();
  if (!expiry) return;
  const qint64 remainingMs = expiry->toMSecsSinceEpoch() - clock_->nowMs();
  qint64 delayMs = remainingMs - timings_.refreshMargin.count();
  // A renewal that brought a token expiring within the margin renews again at half its life,
  // not at once: the server hands out short tokens, or the clocks disagree.
  if (afterRenewal && delayMs < 0) delayMs = std::max<qint64>(remainingMs / 2, 0);
  planRenewal(delayMs);
}

void SessionManager::planRenewal(qint64 delayMs) {
  if (delayMs < timings_.immediateBelow.count()) delayMs = 0;
  const qint64 now = clock_->nowMs();
  if (lastStartMs_) delayMs = std::max(delayMs, *lastStartMs_ + timings_.minSpacing.count() - now);
  if (delayMs <= 0) {
    startRenewal();
    return;
  }
  // Beyond what a timer holds (about 24.8 days) the timer wakes early and schedules again.
  const int interval = clampTimerInterval(delayMs);
  clamped_ = interval != delayMs;
  plannedAtMs_ = now + delayMs;
  timer_.start(interval);
}

void SessionManager::onTimeout() {
  if (clamped_) {
    reschedule();
    return;
  }
  startRenewal();
}

void SessionManager::onConnectivity() {
  if (!connectivity_ || connectivity_->isOffline()) return;
  if (!retryPending_ || renewing_) return;
  timer_.stop();
  plannedAtMs_.reset();
  planRenewal(0);
}

void SessionManager::startRenewal() {
  if (renewing_) return;
  detached(doRefresh(), QStringLiteral("session refresh"));
}

QCoro::Task<void> SessionManager::doRefresh() {
  CoGuard guard(this);
  timer_.stop();
  plannedAtMs_.reset();
  UserAuthCache& cache = session_;
  if (!cache.hasLogin()) co_return;
  const quint64 session = cache.sessionGeneration();
  renewing_ = true;
  lastStartMs_ = clock_->nowMs();
  bool failed = false;
  bool transient = false;
  QString failureText;
  try {
    co_await renewal_.renew();
  } catch (...) {
    failed = true;
    transient = guard && renewal_.isTransient && renewal_.isTransient(std::current_exception());
    failureText = currentExceptionText();
  }
  if (!guard) co_return;
  renewing_ = false;

  Outcome outcome = Outcome::renewed;
  if (cache.sessionGeneration() != session) {
    // Signed out, or someone signed in, meanwhile: nothing of this renewal applies. The session
    // that is current now may have found this one running and scheduled nothing.
    outcome = Outcome::sessionChanged;
    reschedule();
  } else if (!failed) {
    retryPending_ = false;
    // Storing renewed tokens leaves the login state as it was, so nobody else reschedules.
    reschedule(true);
  } else if (transient) {
    debug(QStringLiteral("session refresh failed, keeping the session and trying again: ") +
          failureText);
    outcome = Outcome::keptForRetry;
    retryPending_ = true;
    planRenewal(timings_.retryDelay.count());
  } else {
    debug(QStringLiteral("session refresh refused, signing out: ") + failureText);
    outcome = Outcome::signedOut;
    retryPending_ = false;
    try {
      co_await cache.expireSession();
    } catch (...) {
      // Signed out in memory all the same; the store's failure is only worth a line.
      fatal(QStringLiteral("clearing the tokens after a refused renewal failed"),
            currentExceptionText());
    }
    if (!guard) co_return;
  }
  lastOutcome_ = outcome;
  ++attemptsEnded_;
  Q_EMIT renewalEnded();
}

bool SessionManager::accessTokenExpired() const {
  const std::optional<QDateTime> expiry = session_.accessTokenExpiresAt();
  return expiry && expiry->toMSecsSinceEpoch() <= clock_->nowMs();
}

QCoro::Task<bool> SessionManager::awaitUsableToken() {
  CoGuard guard(this);
  // Most calls pass here: nothing is owed for the token they carry.
  const bool due = renewing_ || retryPending_ || (plannedAtMs_ && *plannedAtMs_ <= clock_->nowMs());
  if (!due || !accessTokenExpired()) co_return true;
  const quint64 ended = attemptsEnded_;
  if (!renewing_) {
    // The renewal this token waits for is not running (the retry timer, or a timer held up while
    // the machine slept): run it now, unless one started moments ago.
    if (lastStartMs_ && clock_->nowMs() - *lastStartMs_ < timings_.minSpacing.count())
      co_return !retryPending_;
    startRenewal();
    if (!renewing_ && attemptsEnded_ == ended) co_return true;
  }
  if (attemptsEnded_ == ended) co_await qCoro(this, &SessionManager::renewalEnded);
  if (!guard) co_return true;
  // Renewed, signed out (the call then goes out without a token and is refused), or another
  // session: go out. Still without a new token: the call would only draw a refusal that ends the
  // session, so it fails as the network failure it is.
  co_return !(attemptsEnded_ != ended && lastOutcome_ == Outcome::keptForRetry);
}
