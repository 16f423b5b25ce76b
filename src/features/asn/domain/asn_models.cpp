#include "features/asn/domain/asn_models.h"

#include <algorithm>

namespace {

// a - b, 0 when negative, without overflowing on extreme server values.
qint64 remainder(qint64 a, qint64 b) {
  qint64 difference = 0;
  if (qSubOverflow(a, b, &difference)) return a > b ? std::numeric_limits<qint64>::max() : 0;
  return std::max<qint64>(difference, 0);
}

}  // namespace

qint64 AsnLineInfo::remainingToReceive() const {
  return remainder(expectedQty, receivedQty);
}

qint64 AsnLineInfo::remainingToPutaway() const {
  return remainder(receivedQty, putawayQty);
}
