/*
 * Copies each optional field of the generated cycle-count plan and task records into CountPlanInfo
 * and CountTaskInfo, reading an absent number as 0, absent text as empty and an absent blind flag
 * as false.
 */
#include "features/cyclecount/data/count_dto.h"

#include "api/app/service/v1/cycle_count.h"

namespace count_dto {

CountPlanInfo fromDto(const CcServiceV1CycleCountPlan& dto) {
  CountPlanInfo plan;
  plan.id = dto.id.value_or(0);
  plan.planNumber = dto.planNumber.value_or(QString());
  plan.name = dto.name.value_or(QString());
  // Without a status the struct's default stays, DRAFT for a plan and PENDING for a task; a
  // present one is turned into its wire text.
  if (dto.status) plan.status = wire::toWire(*dto.status);
  plan.totalTasks = dto.totalTasks.value_or(0);
  plan.countedTasks = dto.countedTasks.value_or(0);
  return plan;
}

CountTaskInfo fromDto(const CcServiceV1CycleCountTask& dto) {
  CountTaskInfo task;
  task.id = dto.id.value_or(0);
  task.planId = dto.planId.value_or(0);
  task.locationId = dto.locationId.value_or(0);
  task.locationName = dto.locationName.value_or(QString());
  task.skuCode = dto.skuCode.value_or(QString());
  task.expectedQty = dto.expectedQty.value_or(0);
  task.countedQty = dto.countedQty.value_or(0);
  task.varianceQty = dto.varianceQty.value_or(0);
  task.blind = dto.blind.value_or(false);
  if (dto.status) task.status = wire::toWire(*dto.status);
  return task;
}

}  // namespace count_dto
