#pragma once

#include "features/asn/domain/asn_models.h"

struct AsnServiceV1Asn;
struct AsnServiceV1AsnLine;
struct MatchServiceV1ArrivalMatch;
struct InventoryServiceV1StockLocation;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace asn_dto {

AsnLineInfo fromDto(const AsnServiceV1AsnLine& dto);
AsnInfo fromDto(const AsnServiceV1Asn& dto);
LocationInfo fromDto(const InventoryServiceV1StockLocation& dto);
ArrivalMatchInfo fromDto(const MatchServiceV1ArrivalMatch& dto);

}  // namespace asn_dto
