/*
 * Hands out one SystemClock shared by the whole process and clamps millisecond counts into
 * QTimer's int range.
 */
#include "core/async/clock.h"

#include <limits>

std::shared_ptr<Clock> Clock::system() {
  static const auto instance = std::make_shared<SystemClock>();
  return instance;
}

// Example: -5 gives 0, 3000000000 gives INT_MAX.
int clampTimerInterval(qint64 ms) {
  if (ms < 0) return 0;
  if (ms > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(ms);
}
