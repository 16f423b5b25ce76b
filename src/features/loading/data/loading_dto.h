#pragma once

#include "features/loading/domain/loading_models.h"

struct InventoryServiceV1StockPicking;
struct LoadingServiceV1LoadingList;
struct LoadingServiceV1LoadingListLine;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace loading_dto {

LoadingLineInfo fromDto(const LoadingServiceV1LoadingListLine& dto);
LoadingListInfo fromDto(const LoadingServiceV1LoadingList& dto);
ScannedPicking fromDto(const InventoryServiceV1StockPicking& dto);

}  // namespace loading_dto
