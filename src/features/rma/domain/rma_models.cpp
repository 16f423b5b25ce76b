#include "features/rma/domain/rma_models.h"

#include <limits>

namespace {

// An exact sum of a few 64-bit quantities, kept as hi · 2^61 + lo with 0 ≤ lo < 2^61, so that
// no step overflows whatever the server sent (INT64_MIN and INT64_MAX included).
class QuantitySum {
 public:
  static constexpr int kShift = 61;
  static constexpr qint64 kUnit = qint64(1) << kShift;

  QuantitySum& add(qint64 x) {
    // C++20 shifts signed values arithmetically: the shift is a floor division.
    hi_ += x >> kShift;
    lo_ += x & (kUnit - 1);
    if (lo_ >= kUnit) {
      lo_ -= kUnit;
      hi_ += 1;
    }
    return *this;
  }
  QuantitySum& subtract(qint64 x) {
    hi_ -= x >> kShift;
    lo_ -= x & (kUnit - 1);
    if (lo_ < 0) {
      lo_ += kUnit;
      hi_ -= 1;
    }
    return *this;
  }
  // The sum clamped into lower … upper (both within the 64-bit range).
  qint64 clamped(qint64 lower, qint64 upper) const {
    // hi is a handful of units at most, so these comparisons are exact.
    const qint64 upperHi = upper >> kShift, upperLo = upper & (kUnit - 1);
    const qint64 lowerHi = lower >> kShift, lowerLo = lower & (kUnit - 1);
    if (hi_ > upperHi || (hi_ == upperHi && lo_ > upperLo)) return upper;
    if (hi_ < lowerHi || (hi_ == lowerHi && lo_ < lowerLo)) return lower;
    return hi_ * kUnit + lo_;
  }
  qint64 remainder() const { return clamped(0, kRmaRemainderCap); }

 private:
  qint64 hi_ = 0;
  qint64 lo_ = 0;
};

}  // namespace

qint64 RmaLineInfo::remainingToReceive() const {
  return QuantitySum().add(expectedQty).subtract(receivedQty).remainder();
}

qint64 RmaLineInfo::remainingToSettle() const {
  return QuantitySum()
      .add(receivedQty)
      .subtract(restockedQty)
      .subtract(reworkedQty)
      .subtract(scrappedQty)
      .subtract(returnedQty)
      .remainder();
}

qint64 RmaLineInfo::disposedQty() const {
  return QuantitySum()
      .add(restockedQty)
      .add(reworkedQty)
      .add(scrappedQty)
      .add(returnedQty)
      .remainder();
}

qint64 RmaInfo::expectedTotal() const {
  // Exact for any number of lines: a sum beyond the range stays clamped at its end.
  qint64 total = 0;
  for (const RmaLineInfo& line : lines)
    total = QuantitySum()
                .add(total)
                .add(line.expectedQty)
                .clamped(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
  return total;
}
