/*
 * Builds TaskInfo from a server task record and reads back its status and type as optional wire
 * values.
 */
#include "features/tasks/domain/task_info.h"

TaskInfo TaskInfo::fromDto(const WtServiceV1WarehouseTask& dto) {
  TaskInfo task;
  // Missing numeric and text fields read as 0 or empty, while the SKU stays optional.
  task.id = dto.id.value_or(0);
  task.taskNumber = dto.taskNumber.value_or(QString());
  task.taskType = dto.taskType;
  task.status = dto.status;
  task.priority = dto.priority.value_or(0);
  task.warehouseCode = dto.warehouseCode.value_or(QString());
  task.skuCode = dto.skuCode;
  task.quantity = dto.quantity.value_or(0);
  return task;
}

std::optional<QString> TaskInfo::statusWire() const {
  if (!status) return std::nullopt;
  return wire::toWire(*status);
}

std::optional<QString> TaskInfo::typeWire() const {
  if (!taskType) return std::nullopt;
  return wire::toWire(*taskType);
}
