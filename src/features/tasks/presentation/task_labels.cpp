/*
 * Maps a task's wire status and type to the screen's words, colours and next step through two
 * lookup tables, so a status's label, colour and action always come from the same row. Labels are
 * fetched from the catalog on each call through member pointers, so they follow the current
 * language. The filter choices are built from the same status table, skipping the cancelled row,
 * so a status added to the table also gets a chip.
 */
#include "features/tasks/presentation/task_labels.h"

#include "core/themes/status_palette.h"
#include "core/utilities/format_utils.h"
#include "l10n/s.h"

namespace {

// The statuses the screen knows, in their course.
struct StatusLook {
  // Compared by exact text. `label` is called on the current catalog, and `action` is the step the
  // status offers.
  const char* wire;
  QString (S::*label)() const;
  StatusPalette::Color colour;
  TaskAction action;
};

// Order matters: statusLook returns the first matching row, and taskFilterChoices lists the chips
// in this order.
const StatusLook kStatuses[] = {
    {"TASK_OPEN", &S::tasksStatusOpen, StatusPalette::Orange, TaskAction::claim},
    {"TASK_ASSIGNED", &S::tasksStatusAssigned, StatusPalette::Blue, TaskAction::start},
    {"TASK_IN_PROGRESS", &S::tasksStatusInProgress, StatusPalette::Purple, TaskAction::complete},
    {"TASK_DONE", &S::tasksStatusDone, StatusPalette::Green, TaskAction::none},
    {"TASK_CANCELLED", &S::tasksStatusCancelled, StatusPalette::Grey, TaskAction::none},
};

// A linear search by exact, case-sensitive text. It returns null for an absent status or one not
// in the table, and callers turn null into the raw text, grey and no action.
const StatusLook* statusLook(const std::optional<QString>& wire) {
  if (!wire) return nullptr;
  for (const StatusLook& look : kStatuses)
    if (*wire == QLatin1String(look.wire)) return &look;
  return nullptr;
}

struct TypeLook {
  const char* wire;
  QString (S::*label)() const;
};

const TypeLook kTypes[] = {
    {"TASK_TYPE_PICK", &S::tasksTypePick},
    {"TASK_TYPE_PUTAWAY", &S::tasksTypePutaway},
    {"TASK_TYPE_REPLENISH", &S::tasksTypeReplenish},
    {"TASK_TYPE_MOVE", &S::tasksTypeMove},
};

}  // namespace

QString taskStatusLabel(const std::optional<QString>& statusWire) {
  if (const StatusLook* look = statusLook(statusWire)) return (S::of().*(look->label))();
  // An unknown status shows its raw wire text. An absent one gives an empty string.
  return statusWire.value_or(QString());
}

QColor taskStatusColor(const std::optional<QString>& statusWire) {
  const StatusLook* look = statusLook(statusWire);
  // Unknown and absent statuses share the grey of the cancelled row.
  return StatusPalette::of(look ? look->colour : StatusPalette::Grey);
}

QString taskTypeLabel(const std::optional<QString>& typeWire) {
  // An absent type gives empty text. An unknown one is returned unchanged by the line at the end.
  if (!typeWire) return {};
  for (const TypeLook& look : kTypes)
    if (*typeWire == QLatin1String(look.wire)) return (S::of().*(look.label))();
  return *typeWire;
}

QColor taskPriorityColor(qint64 priority) {
  switch (priority) {
    case 1:
      return StatusPalette::of(StatusPalette::SignalRed);
    case 2:
      return StatusPalette::of(StatusPalette::SignalOrange);
    case 3:
      return StatusPalette::of(StatusPalette::SignalBlue);
    default:
      return StatusPalette::of(StatusPalette::SignalGrey);
  }
}

TaskAction taskActionFor(const std::optional<QString>& statusWire) {
  const StatusLook* look = statusLook(statusWire);
  return look ? look->action : TaskAction::none;
}

QString taskActionLabel(TaskAction action) {
  switch (action) {
    case TaskAction::claim:
      return S::of().tasksClaim();
    case TaskAction::start:
      return S::of().tasksStart();
    case TaskAction::complete:
      return S::of().tasksComplete();
    case TaskAction::none:
      break;
  }
  // Only TaskAction::none reaches here, and it gets an empty label.
  return {};
}

QColor taskTypeColor() {
  return StatusPalette::of(StatusPalette::SignalBlue);
}

QColor taskCompleteColor() {
  return StatusPalette::of(StatusPalette::SignalGreen);
}

QString taskPlaceText(const TaskInfo& task) {
  // An empty SKU counts as none, so no separator is left dangling after the warehouse.
  if (!task.skuCode || task.skuCode->isEmpty()) return task.warehouseCode;
  return task.warehouseCode + QStringLiteral(" · ") + *task.skuCode;
}

QString taskSkuText(const TaskInfo& task) {
  // An absent SKU first becomes an empty string, so absent and empty get the same dash.
  return valueOrDash(task.skuCode.value_or(QString()));
}

bool taskMatchesSearch(const TaskInfo& task, const QString& loweredQuery) {
  // Only the task's fields are lowered here, so the caller must pass the query already in lower
  // case or capitals in it never match.
  return task.taskNumber.toLower().contains(loweredQuery) ||
         task.skuCode.value_or(QString()).toLower().contains(loweredQuery);
}

QList<TaskFilterChoice> taskFilterChoices() {
  // The first chip stands for all tasks, under an empty wire value, which filterTasks treats as no
  // filter.
  QList<TaskFilterChoice> choices{{QString(), S::of().approvalFilterAll()}};
  for (const StatusLook& look : kStatuses) {
    if (QLatin1String(look.wire) == QLatin1String("TASK_CANCELLED")) continue;
    choices.append({QLatin1String(look.wire), (S::of().*(look.label))()});
  }
  return choices;
}

QList<TaskInfo> filterTasks(const QList<TaskInfo>& tasks, const QString& statusWire) {
  // With no filter the input list is returned as it is.
  if (statusWire.isEmpty()) return tasks;
  QList<TaskInfo> out;
  for (const TaskInfo& task : tasks)
    if (task.statusWire() == statusWire) out.append(task);
  return out;
}
