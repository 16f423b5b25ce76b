#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "core/async/clock.h"

class ConnectivityBloc;
class UserAuthCache;

// Durations of the renewal schedule. The defaults are the product's; tests shorten them.
struct SessionTimings {
  // Renew this long before the access token expires.
  std::chrono::milliseconds refreshMargin{std::chrono::seconds(60)};
  // A computed delay below this renews at once.
  std::chrono::milliseconds immediateBelow{std::chrono::seconds(1)};
  // Two renewals start at least this far apart, whatever the tokens say (a token shorter than the
  // margin, or a clock ahead of the server's, would otherwise renew without pause).
  std::chrono::milliseconds minSpacing{std::chrono::seconds(5)};
  // The wait before trying again after a renewal that could not reach the server.
  std::chrono::milliseconds retryDelay{std::chrono::seconds(30)};
};

// How the session is renewed, given by whoever knows the server's sign-in calls.
struct SessionRenewal {
  // Renews the tokens with the refresh token the cache holds and stores the new ones in it;
  // throws when the renewal did not happen.
  std::function<QCoro::Task<void>()> renew;
  // Whether a renewal's failure leaves the session as it was: the network or the server was
  // down, not the session refused. Anything else ends the session.
  std::function<bool(const std::exception_ptr&)> isTransient;
};

// Keeps a signed-in session alive: renews the tokens a margin before the access token expires.
// A renewal that fails because the network or the server is down keeps the session and is tried
// again (after `retryDelay`, and at once when connectivity returns) until it succeeds or the
// server refuses it; any other failure signs the user out. A renewal whose session ended while it
// ran (sign-out, another sign-in) changes nothing. Follows the login state of `session`, which
// must outlive the manager, and renews through `renewal`. One timer at most is pending, one renewal
// at most runs.
//
// It also holds the cache's renewal gate: a call that would carry an access token that has
// already expired first awaits the renewal that is due, then goes out with the new token.
class SessionManager : public QObject {
  Q_OBJECT

 public:
  // `connectivity` may be null: then only the retry timer tries again.
  SessionManager(UserAuthCache& session, SessionRenewal renewal,
                 ConnectivityBloc* connectivity = nullptr,
                 std::shared_ptr<Clock> clock = Clock::system(), SessionTimings timings = {},
                 QObject* parent = nullptr);
  ~SessionManager() override;

  // Begins following the login state and schedules for the current session.
  void start();

  // The delay the pending renewal timer was set to; absent when nothing is scheduled.
  std::optional<std::chrono::milliseconds> pendingRefreshDelay() const;
  // A renewal failed for want of the network or the server and is waiting to be tried again.
  bool retryPending() const { return retryPending_; }

 Q_SIGNALS:
  // A renewal attempt ended (renewed, refused or kept for a retry).
  void renewalEnded();

 private:
  enum class Outcome { renewed, keptForRetry, signedOut, sessionChanged };

  void onLoginStateChanged();
  void reschedule(bool afterRenewal = false);
  // Runs a renewal after `delayMs`, or later when the last one started less than the minimum
  // spacing ago.
  void planRenewal(qint64 delayMs);
  void onTimeout();
  void onConnectivity();
  void startRenewal();
  QCoro::Task<void> doRefresh();
  QCoro::Task<bool> awaitUsableToken();
  bool accessTokenExpired() const;

  UserAuthCache& session_;
  SessionRenewal renewal_;
  QPointer<ConnectivityBloc> connectivity_;
  std::shared_ptr<Clock> clock_;
  SessionTimings timings_;
  QTimer timer_;
  // The pending delay was longer than a timer can hold; on timeout, schedule again.
  bool clamped_ = false;
  // When the pending timer is due, in clock milliseconds.
  std::optional<qint64> plannedAtMs_;
  std::optional<qint64> lastStartMs_;
  bool renewing_ = false;
  bool retryPending_ = false;
  quint64 attemptsEnded_ = 0;
  Outcome lastOutcome_ = Outcome::renewed;
};
