/*
 * Maps the generated inventory service records into the app's WMS types. An absent optional field
 * is given a default instead: zero, false or an empty string. An absent lot status or picking enum
 * is left at its default or empty.
 */
#include "features/wms/data/wms_dto.h"

#include "api/app/service/v1/stock_picking.h"
#include "api/app/service/v1/stock_quant.h"

namespace wms_dto {

InventoryInfo fromDto(const InventoryServiceV1StockQuant& quant) {
  return {quant.id.value_or(0), quant.productCode.value_or(QString()), quant.quantity.value_or(0),
          quant.frozen.value_or(false)};
}

LotInfo fromDto(const InventoryServiceV1StockLot& lot) {
  LotInfo out;
  out.name = lot.name.value_or(QString());
  out.expiryDate = lot.expiryDate;
  out.remainingQuantity = lot.remainingQuantity.value_or(0);
  // When the wire field is absent, lotStatus keeps LotInfo's default; otherwise it is converted by
  // wire::toWire.
  if (lot.lotStatus) out.lotStatus = wire::toWire(*lot.lotStatus);
  return out;
}

PickingRecord fromDto(const InventoryServiceV1StockPicking& picking) {
  return {picking.pickingNumber.value_or(QString()),
          picking.pickingType ? wire::toWire(*picking.pickingType) : QString(),
          picking.derivedState ? wire::toWire(*picking.derivedState) : QString()};
}

}  // namespace wms_dto
