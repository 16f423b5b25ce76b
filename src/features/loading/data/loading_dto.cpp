/*
 * Copies loading and stock picking service records into the feature's models field by field. Each
 * absent optional reads as zero or an empty string. Enum fields go through wire::toWire and keep
 * the model's default when absent. A loading list converts its lines with the line overload, in
 * the server's order.
 */
#include "features/loading/data/loading_dto.h"

#include "api/app/service/v1/loading.h"
#include "api/app/service/v1/stock_picking.h"

namespace loading_dto {

LoadingLineInfo fromDto(const LoadingServiceV1LoadingListLine& dto) {
  LoadingLineInfo line;
  line.id = dto.id.value_or(0);
  line.pickingId = dto.pickingId.value_or(0);
  line.pickingNumber = dto.pickingNumber.value_or(QString());
  line.partnerCode = dto.partnerCode.value_or(QString());
  line.boxCount = dto.boxCount.value_or(0);
  return line;
}

LoadingListInfo fromDto(const LoadingServiceV1LoadingList& dto) {
  LoadingListInfo list;
  list.id = dto.id.value_or(0);
  list.loadingNumber = dto.loadingNumber.value_or(QString());
  list.warehouseCode = dto.warehouseCode.value_or(QString());
  list.vehicleNo = dto.vehicleNo.value_or(QString());
  list.carrierCode = dto.carrierCode.value_or(QString());
  list.driverName = dto.driverName.value_or(QString());
  list.driverPhone = dto.driverPhone.value_or(QString());
  if (dto.status) list.status = wire::toWire(*dto.status);
  list.handoverTo = dto.handoverTo.value_or(QString());
  list.handoverAt = dto.handoverAt.value_or(QString());
  list.remark = dto.remark.value_or(QString());
  // Absent lines give an empty list rather than an error.
  for (const LoadingServiceV1LoadingListLine& line :
       dto.lines.value_or(QList<LoadingServiceV1LoadingListLine>()))
    list.lines << fromDto(line);
  return list;
}

ScannedPicking fromDto(const InventoryServiceV1StockPicking& dto) {
  ScannedPicking picking;
  picking.id = dto.id.value_or(0);
  picking.pickingNumber = dto.pickingNumber.value_or(QString());
  if (dto.pickingType) picking.pickingType = wire::toWire(*dto.pickingType);
  // The picking's state comes from the record's derivedState; pickingType and state keep their
  // defaults when the record lacks them.
  if (dto.derivedState) picking.state = wire::toWire(*dto.derivedState);
  picking.fromWarehouseCode = dto.fromWarehouseCode.value_or(QString());
  picking.partnerCode = dto.partnerCode.value_or(QString());
  return picking;
}

}  // namespace loading_dto
