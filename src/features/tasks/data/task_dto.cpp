/*
 * Copies one server task record into TaskInfo. Absent id, number, priority and quantity fields
 * read as 0 or empty.
 */
#include "features/tasks/data/task_dto.h"

#include "api/app/service/v1/warehouse_task.h"

namespace task_dto {

TaskInfo fromDto(const WtServiceV1WarehouseTask& dto) {
  TaskInfo task;
  task.id = dto.id.value_or(0);
  task.taskNumber = dto.taskNumber.value_or(QString());
  // Type and status are set, through wire::toWire, only when present, so a missing one stays
  // absent.
  if (dto.taskType) task.taskType = wire::toWire(*dto.taskType);
  if (dto.status) task.status = wire::toWire(*dto.status);
  task.priority = dto.priority.value_or(0);
  task.warehouseCode = dto.warehouseCode.value_or(QString());
  task.skuCode = dto.skuCode;
  task.quantity = dto.quantity.value_or(0);
  return task;
}

}  // namespace task_dto
