#pragma once

#include <QList>
#include <QString>
#include <optional>

// One warehouse task as the task screen uses it. The server keeps the task and decides every
// change of its status; the client only reads it and asks for the next step.
struct TaskInfo {
  qint64 id = 0;
  QString taskNumber;
  // The wire values of the type and the status ("TASK_TYPE_PICK", "TASK_OPEN"), absent when
  // the task has none.
  std::optional<QString> taskType;
  std::optional<QString> status;
  qint64 priority = 0;
  QString warehouseCode;
  // Kept as received: a task without a SKU and one with an empty SKU are told apart.
  std::optional<QString> skuCode;
  qint64 quantity = 0;

  const std::optional<QString>& statusWire() const { return status; }
  const std::optional<QString>& typeWire() const { return taskType; }

  bool operator==(const TaskInfo&) const = default;
};
