#pragma once

#include <QList>

#include "core/widgets/table/entity_column_spec.h"
#include "features/tasks/domain/task_info.h"

// The wide task table's columns, in order: number, type, priority, warehouse, SKU, quantity,
// status, actions. The page draws the priority, status and action cells itself.
QList<EntityColumnSpec<TaskInfo>> taskTableColumns();

// Column indices the page's cells are drawn by.
namespace task_columns {
constexpr int kNumber = 0;
constexpr int kType = 1;
constexpr int kPriority = 2;
constexpr int kWarehouse = 3;
constexpr int kSku = 4;
constexpr int kQuantity = 5;
constexpr int kStatus = 6;
constexpr int kActions = 7;
}  // namespace task_columns
