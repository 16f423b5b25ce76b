/*
 * Drives one looping 0-to-1 animation whose value becomes the shared phase, and counts attached
 * users so that it runs only while at least one is attached.
 */
#include "core/widgets/shimmer_clock.h"

ShimmerClock::ShimmerClock(QObject* parent) : QObject(parent) {
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  animation_.setDuration(kPeriodMs);
  animation_.setLoopCount(-1);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    phase_ = value.toReal();
    Q_EMIT phaseChanged();
  });
}

void ShimmerClock::attach() {
  if (++users_ == 1) animation_.start();
}

void ShimmerClock::detach() {
  // An unmatched detach leaves the count at zero.
  if (users_ == 0) return;
  if (--users_ == 0) animation_.stop();
}

ShimmerClock* ShimmerClock::create(QQmlEngine*, QJSEngine*) {
  return new ShimmerClock;
}
