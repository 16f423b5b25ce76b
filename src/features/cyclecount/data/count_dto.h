#pragma once

#include "features/cyclecount/domain/count_models.h"

struct CcServiceV1CycleCountPlan;
struct CcServiceV1CycleCountTask;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace count_dto {

CountPlanInfo fromDto(const CcServiceV1CycleCountPlan& dto);
CountTaskInfo fromDto(const CcServiceV1CycleCountTask& dto);

}  // namespace count_dto
