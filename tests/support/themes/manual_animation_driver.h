#pragma once

#include <QAnimationDriver>

// Drives every Qt animation of the process by hand while it exists: time moves only by step(),
// so a test can look at an animation at an exact point however busy the machine is.
class ManualAnimationDriver final : public QAnimationDriver {
 public:
  ManualAnimationDriver() { install(); }
  ~ManualAnimationDriver() override { uninstall(); }

  void step(qint64 ms) {
    elapsed_ += ms;
    advance();
  }
  qint64 elapsed() const override { return elapsed_; }

 private:
  qint64 elapsed_ = 0;
};
