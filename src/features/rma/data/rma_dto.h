#pragma once

#include "features/rma/domain/rma_models.h"

struct InventoryServiceV1StockLocation;
struct RmaServiceV1Rma;
struct RmaServiceV1RmaLine;
enum class RmaServiceV1RmaDisposition;
enum class RmaServiceV1RmaQcStatus;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace rma_dto {

RmaLineInfo fromDto(const RmaServiceV1RmaLine& dto);
RmaInfo fromDto(const RmaServiceV1Rma& dto);
RmaLocationInfo fromDto(const InventoryServiceV1StockLocation& dto);

// The wire values of the page's choices.
RmaServiceV1RmaQcStatus toDto(RmaQcStatus status);
RmaServiceV1RmaDisposition toDto(RmaDisposition disposition);

}  // namespace rma_dto
