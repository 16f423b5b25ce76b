/*
 * Reads the return and location services' wire records into the feature's values and turns the
 * page's choices into wire enums. Absent numbers become 0 and absent texts become empty strings,
 * while lotName and customerName are copied as they stand. A return's lines go through the line
 * overload one by one, in the reply's order.
 */
#include "features/rma/data/rma_dto.h"

#include "api/app/service/v1/rma.h"
#include "api/app/service/v1/warehouse.h"

namespace rma_dto {

RmaLineInfo fromDto(const RmaServiceV1RmaLine& dto) {
  RmaLineInfo line;
  line.id = dto.id.value_or(0);
  line.skuCode = dto.skuCode.value_or(QString());
  line.expectedQty = dto.expectedQty.value_or(0);
  line.receivedQty = dto.receivedQty.value_or(0);
  line.restockedQty = dto.restockedQty.value_or(0);
  line.reworkedQty = dto.reworkedQty.value_or(0);
  line.scrappedQty = dto.scrappedQty.value_or(0);
  line.returnedQty = dto.returnedQty.value_or(0);
  line.lotName = dto.lotName;
  return line;
}

RmaInfo fromDto(const RmaServiceV1Rma& dto) {
  RmaInfo rma;
  rma.id = dto.id.value_or(0);
  rma.rmaNumber = dto.rmaNumber.value_or(QString());
  rma.warehouseCode = dto.warehouseCode.value_or(QString());
  rma.partnerCode = dto.partnerCode.value_or(QString());
  rma.customerName = dto.customerName;
  // When the status is absent, rma.status keeps its default.
  if (dto.status) rma.status = wire::toWire(*dto.status);
  for (const RmaServiceV1RmaLine& line : dto.lines.value_or(QList<RmaServiceV1RmaLine>()))
    rma.lines.append(fromDto(line));
  return rma;
}

RmaLocationInfo fromDto(const InventoryServiceV1StockLocation& dto) {
  RmaLocationInfo location;
  location.id = dto.id.value_or(0);
  location.name = dto.name.value_or(QString());
  location.warehouseCode = dto.warehouseCode.value_or(QString());
  // A location counts as deleted only when deletedAt holds non-blank text; an absent or
  // whitespace-only value means it is live.
  location.deleted = !dto.deletedAt.value_or(QString()).trimmed().isEmpty();
  return location;
}

RmaServiceV1RmaQcStatus toDto(RmaQcStatus status) {
  // Every value other than fail, pass included, maps to qcPass.
  return status == RmaQcStatus::fail ? RmaServiceV1RmaQcStatus::qcFail
                                     : RmaServiceV1RmaQcStatus::qcPass;
}

RmaServiceV1RmaDisposition toDto(RmaDisposition disposition) {
  switch (disposition) {
    case RmaDisposition::restock:
      // Restock leaves the switch for the shared return below, which also catches a value outside
      // the listed cases.
      break;
    case RmaDisposition::rework:
      return RmaServiceV1RmaDisposition::dispositionRework;
    case RmaDisposition::scrap:
      return RmaServiceV1RmaDisposition::dispositionScrap;
    case RmaDisposition::returnSupplier:
      return RmaServiceV1RmaDisposition::dispositionReturnSupplier;
  }
  return RmaServiceV1RmaDisposition::dispositionRestock;
}

}  // namespace rma_dto
