/*
 * Implements OneShotTimer with a single-shot, precise QTimer held by value, whose timeout is
 * forwarded as the interface's timeout signal.
 */
#include "core/async/one_shot_timer.h"

#include "core/async/clock.h"

namespace {

class QtOneShotTimer final : public OneShotTimer {
 public:
  QtOneShotTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &OneShotTimer::timeout);
  }
  void start(std::chrono::milliseconds delay) override {
    // A negative delay fires at 0 ms, and one past INT_MAX fires at INT_MAX.
    timer_.start(clampTimerInterval(delay.count()));
  }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }
  // Reports the clamped interval: after start(-5ms) it answers 0.
  std::chrono::milliseconds interval() const override {
    return std::chrono::milliseconds(timer_.interval());
  }

 private:
  QTimer timer_;
};

}  // namespace

std::unique_ptr<OneShotTimer> OneShotTimer::system() {
  return std::make_unique<QtOneShotTimer>();
}
