#include "features/asn/domain/asn_models.h"

#include <algorithm>

#include "api/app/service/v1/asn.h"
#include "api/app/service/v1/warehouse.h"

AsnLineInfo AsnLineInfo::fromDto(const AsnServiceV1AsnLine& dto) {
  AsnLineInfo line;
  line.id = dto.id.value_or(0);
  line.skuCode = dto.skuCode.value_or(QString());
  line.expectedQty = dto.expectedQty.value_or(0);
  line.receivedQty = dto.receivedQty.value_or(0);
  line.putawayQty = dto.putawayQty.value_or(0);
  if (dto.qcStatus) line.qcStatus = wire::toWire(*dto.qcStatus);
  line.declareNameSnapshot = dto.declareNameSnapshot;
  return line;
}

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

AsnInfo AsnInfo::fromDto(const AsnServiceV1Asn& dto) {
  AsnInfo asn;
  asn.id = dto.id.value_or(0);
  asn.number = dto.asnNumber.value_or(QString());
  asn.warehouseCode = dto.warehouseCode.value_or(QString());
  asn.partnerCode = dto.partnerCode.value_or(QString());
  if (dto.status) asn.status = wire::toWire(*dto.status);
  asn.expectedDate = dto.expectedDate;
  for (const AsnServiceV1AsnLine& line : dto.lines.value_or(QList<AsnServiceV1AsnLine>()))
    asn.lines << AsnLineInfo::fromDto(line);
  return asn;
}

LocationInfo LocationInfo::fromDto(const InventoryServiceV1StockLocation& dto) {
  return {dto.id.value_or(0), dto.name.value_or(QString()), dto.warehouseCode.value_or(QString()),
          !dto.deletedAt.value_or(QString()).isEmpty()};
}
