#pragma once

#include <QTimer>

#include "core/async/one_shot_timer.h"

// A timer that fires when the test says so, or, with `autoFire`, on the next event-loop turn after
// it is armed: code that waits between attempts runs through its waits at once.
class ManualTimer final : public OneShotTimer {
 public:
  explicit ManualTimer(bool autoFire = false) : autoFire_(autoFire) {}

  void start(std::chrono::milliseconds delay) override {
    interval_ = delay;
    active_ = true;
    const int armed = ++starts_;
    if (autoFire_)
      QTimer::singleShot(0, this, [this, armed] {
        if (armed == starts_) fire();
      });
  }
  void stop() override { active_ = false; }
  bool isActive() const override { return active_; }
  std::chrono::milliseconds interval() const override { return interval_; }

  // Fires an armed timer; nothing when it is not armed.
  void fire() {
    if (!active_) return;
    active_ = false;
    Q_EMIT timeout();
  }

 private:
  bool autoFire_;
  bool active_ = false;
  int starts_ = 0;
  std::chrono::milliseconds interval_{0};
};
