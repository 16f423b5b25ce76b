#pragma once

#include <QDateTime>
#include <memory>

// The source of "now" for everything that reasons about time, so tests can move time by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  qint64 nowMs() const { return now().toMSecsSinceEpoch(); }

  // The wall clock, shared.
  static std::shared_ptr<Clock> system();
};

class SystemClock final : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};

// A clock that stands still until told to move; for tests.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC))
      : now_(std::move(start)) {}
  QDateTime now() const override { return now_; }
  void set(QDateTime t) { now_ = std::move(t); }
  void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }

 private:
  QDateTime now_;
};

// Clamps a timer interval in milliseconds into what QTimer can hold (0 .. INT_MAX).
int clampTimerInterval(qint64 ms);
