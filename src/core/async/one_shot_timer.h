#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <memory>

// A single-shot timer behind an interface, so a component that waits between attempts can be
// driven by a test without real waiting.
class OneShotTimer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  // Arms the timer for `delay` (clamped to what a QTimer holds), replacing an armed one.
  virtual void start(std::chrono::milliseconds delay) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  // The delay the timer was last armed with.
  virtual std::chrono::milliseconds interval() const = 0;

  // The product's timer: a precise QTimer.
  static std::unique_ptr<OneShotTimer> system();

 Q_SIGNALS:
  void timeout();
};
