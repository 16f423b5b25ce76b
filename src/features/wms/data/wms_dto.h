#pragma once

#include "features/wms/domain/wms_models.h"

struct InventoryServiceV1StockLot;
struct InventoryServiceV1StockPicking;
struct InventoryServiceV1StockQuant;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace wms_dto {

InventoryInfo fromDto(const InventoryServiceV1StockQuant& quant);
LotInfo fromDto(const InventoryServiceV1StockLot& lot);
PickingRecord fromDto(const InventoryServiceV1StockPicking& picking);

}  // namespace wms_dto
