/*
 * Copies the server's stock picking and move records into the outbound feature's values, filling
 * absent optional fields with zero or the empty text.
 */
#include "features/outbound/data/outbound_dto.h"

#include "api/app/service/v1/stock_picking.h"

namespace outbound_dto {

OutboundMove fromDto(const InventoryServiceV1StockMove& dto) {
  OutboundMove move;
  move.productCode = dto.productCode.value_or(QString());
  move.plannedQuantity = dto.plannedQuantity.value_or(0);
  return move;
}

OutboundPicking fromDto(const InventoryServiceV1StockPicking& dto) {
  OutboundPicking picking;
  picking.id = dto.id.value_or(0);
  picking.pickingNumber = dto.pickingNumber.value_or(QString());
  // Without a derived state the picking keeps its default state.
  if (dto.derivedState) picking.state = wire::toWire(*dto.derivedState);
  picking.partnerCode = dto.partnerCode.value_or(QString());
  // An absent move list gives a picking with no moves.
  for (const InventoryServiceV1StockMove& move :
       dto.moves.value_or(QList<InventoryServiceV1StockMove>()))
    picking.moves << fromDto(move);
  return picking;
}

}  // namespace outbound_dto
