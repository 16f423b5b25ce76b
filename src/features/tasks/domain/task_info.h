#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "api/app/service/v1/warehouse_task.h"

// One warehouse task as the task screen uses it. The server keeps the task and decides every
// change of its status; the client only reads it and asks for the next step.
struct TaskInfo {
  qint64 id = 0;
  QString taskNumber;
  std::optional<WtServiceV1WarehouseTaskType> taskType;
  std::optional<WtServiceV1WarehouseTaskStatus> status;
  qint64 priority = 0;
  QString warehouseCode;
  // Kept as received: a task without a SKU and one with an empty SKU are told apart.
  std::optional<QString> skuCode;
  qint64 quantity = 0;

  // The fields the screen uses, with their defaults where the record lacks them.
  static TaskInfo fromDto(const WtServiceV1WarehouseTask& dto);

  // The wire values of the status and the type ("TASK_OPEN", "TASK_TYPE_PICK"), absent when the
  // task has none.
  std::optional<QString> statusWire() const;
  std::optional<QString> typeWire() const;

  bool operator==(const TaskInfo&) const = default;
};
