/*
 * Reads the service API's notice, notice line, stock location and arrival match records into the
 * notice feature's value types. An absent optional field falls back to zero or empty text; enum
 * fields are written as their wire text only when present, and each notice's lines go through the
 * line overload.
 */
#include "features/asn/data/asn_dto.h"

#include "api/app/service/v1/arrival_match.h"
#include "api/app/service/v1/asn.h"
#include "api/app/service/v1/warehouse.h"

namespace asn_dto {

AsnLineInfo fromDto(const AsnServiceV1AsnLine& dto) {
  AsnLineInfo line;
  line.id = dto.id.value_or(0);
  line.skuCode = dto.skuCode.value_or(QString());
  line.expectedQty = dto.expectedQty.value_or(0);
  line.receivedQty = dto.receivedQty.value_or(0);
  line.putawayQty = dto.putawayQty.value_or(0);
  // A missing QC status leaves the line's own default rather than empty text.
  if (dto.qcStatus) line.qcStatus = wire::toWire(*dto.qcStatus);
  line.declareNameSnapshot = dto.declareNameSnapshot;
  return line;
}

AsnInfo fromDto(const AsnServiceV1Asn& dto) {
  AsnInfo asn;
  asn.id = dto.id.value_or(0);
  asn.number = dto.asnNumber.value_or(QString());
  asn.warehouseCode = dto.warehouseCode.value_or(QString());
  asn.partnerCode = dto.partnerCode.value_or(QString());
  if (dto.status) asn.status = wire::toWire(*dto.status);
  asn.expectedDate = dto.expectedDate;
  // A record without lines gives a notice with no lines.
  for (const AsnServiceV1AsnLine& line : dto.lines.value_or(QList<AsnServiceV1AsnLine>()))
    asn.lines << fromDto(line);
  return asn;
}

LocationInfo fromDto(const InventoryServiceV1StockLocation& dto) {
  // The fourth value is true when deletedAt holds any non-empty text; an absent or empty deletedAt
  // gives false.
  return {dto.id.value_or(0), dto.name.value_or(QString()), dto.warehouseCode.value_or(QString()),
          !dto.deletedAt.value_or(QString()).isEmpty()};
}
ArrivalMatchInfo fromDto(const MatchServiceV1ArrivalMatch& dto) {
  ArrivalMatchInfo match;
  match.asnId = dto.asnId.value_or(0);
  match.pickingNumber = dto.pickingNumber.value_or(QString());
  match.skuCode = dto.skuCode.value_or(QString());
  match.matchedQty = dto.matchedQty.value_or(0);
  // Only the matchConfirmed status counts as confirmed; any other status is unconfirmed.
  match.confirmed = dto.status == MatchServiceV1ArrivalMatchStatus::matchConfirmed;
  return match;
}

}  // namespace asn_dto
