#pragma once

#include "features/outbound/domain/outbound_models.h"

struct InventoryServiceV1StockMove;
struct InventoryServiceV1StockPicking;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace outbound_dto {

OutboundMove fromDto(const InventoryServiceV1StockMove& dto);
OutboundPicking fromDto(const InventoryServiceV1StockPicking& dto);

}  // namespace outbound_dto
