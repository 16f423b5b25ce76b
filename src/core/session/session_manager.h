#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

#include "core/async/clock.h"

// Keeps a signed-in session alive: renews the tokens a margin before the access token expires
// (at once when less than `immediateBelow` is left), and signs the user out when a renewal fails
// for any reason. Follows the login state of the registry's UserAuthCache; finds it and the
// AuthRepository in the registry at each use. One timer at most is pending.
class SessionManager : public QObject {
  Q_OBJECT

 public:
  explicit SessionManager(std::shared_ptr<Clock> clock = Clock::system(),
                          std::chrono::milliseconds refreshMargin = std::chrono::seconds(60),
                          std::chrono::milliseconds immediateBelow = std::chrono::seconds(1),
                          QObject* parent = nullptr);

  // Begins following the login state and schedules for the current session.
  void start();

  // The delay the pending refresh timer was set to; absent when nothing is scheduled.
  std::optional<std::chrono::milliseconds> pendingRefreshDelay() const;

 private:
  void reschedule();
  void onTimeout();
  QCoro::Task<void> doRefresh();

  std::shared_ptr<Clock> clock_;
  std::chrono::milliseconds refreshMargin_;
  std::chrono::milliseconds immediateBelow_;
  QTimer timer_;
  // The pending delay was longer than a timer can hold; on timeout, schedule again.
  bool clamped_ = false;
};
