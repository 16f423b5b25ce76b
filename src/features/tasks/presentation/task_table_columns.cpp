/*
 * Describes the wide table's eight columns as EntityColumnSpec values built from lambdas, so every
 * header and cell text is computed when asked and follows the language. The order here must match
 * the task_columns indices the page draws its cells by. Moving a column without changing those
 * indices makes the page draw the wrong kind of cell.
 */
#include "features/tasks/presentation/task_table_columns.h"

#include "features/tasks/presentation/task_labels.h"
#include "l10n/s.h"

QList<EntityColumnSpec<TaskInfo>> taskTableColumns() {
  using Spec = EntityColumnSpec<TaskInfo>;
  QList<Spec> columns;
  // The number column expands to fill the remaining width and sorts by the number's text.
  columns.append({.label = [] { return S::of().tasksColumnNumber(); },
                  .text = [](const TaskInfo& t) { return t.taskNumber; },
                  .sortKey = [](const TaskInfo& t) { return EntitySortKey(t.taskNumber); },
                  .expand = true});
  // Sorts by wire value rather than label, so the order stays the same across languages. Filtering
  // uses the label the user sees, and an absent type sorts as empty text.
  columns.append(
      {.label = [] { return S::of().typeLabel(); },
       .text = [](const TaskInfo& t) { return taskTypeLabel(t.typeWire()); },
       .sortKey = [](const TaskInfo& t) { return EntitySortKey(t.typeWire().value_or("")); },
       .filterValue = [](const TaskInfo& t) { return taskTypeLabel(t.typeWire()); }});
  // Sorts by the number itself, so priority 10 comes after 9 rather than after 1.
  columns.append({.label = [] { return S::of().columnPriority(); },
                  .text = [](const TaskInfo& t) { return QString::number(t.priority); },
                  .sortKey = [](const TaskInfo& t) { return EntitySortKey(t.priority); },
                  .numeric = true,
                  .width = 96});
  // No sort key is given, so this column only filters, by the warehouse code as shown.
  columns.append({.label = [] { return S::of().asnWarehouse(); },
                  .text = [](const TaskInfo& t) { return t.warehouseCode; },
                  .filterValue = [](const TaskInfo& t) { return t.warehouseCode; }});
  // The SKU column has neither a sort key nor a filter value.
  columns.append({.label = [] { return S::of().columnSku(); },
                  .text = [](const TaskInfo& t) { return taskSkuText(t); }});
  columns.append({.label = [] { return S::of().columnQty(); },
                  .text = [](const TaskInfo& t) { return QString::number(t.quantity); },
                  .sortKey = [](const TaskInfo& t) { return EntitySortKey(t.quantity); },
                  .numeric = true,
                  .width = 104});
  // Like the type column, it sorts by wire value and filters by the shown label.
  columns.append(
      {.label = [] { return S::of().statusLabel(); },
       .text = [](const TaskInfo& t) { return taskStatusLabel(t.statusWire()); },
       .sortKey = [](const TaskInfo& t) { return EntitySortKey(t.statusWire().value_or("")); },
       .filterValue = [](const TaskInfo& t) { return taskStatusLabel(t.statusWire()); },
       .keep = true});
  // The text is the step's label, empty for a task whose status offers no step.
  columns.append(
      {.label = [] { return S::of().columnActions(); },
       .text = [](const TaskInfo& t) { return taskActionLabel(taskActionFor(t.statusWire())); },
       .width = 112});
  return columns;
}
