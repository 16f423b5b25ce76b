#include "features/tasks/presentation/task_labels.h"

#include "l10n/s.h"

namespace {

// The statuses the screen knows, in their course.
struct StatusLook {
  const char* wire;
  QString (S::*label)() const;
  QRgb colour;
  TaskAction action;
};

// The standard material palette's orange, blue, purple, green and grey.
constexpr QRgb kOrange = 0xFFFF9800;
constexpr QRgb kBlue = 0xFF2196F3;
constexpr QRgb kPurple = 0xFF9C27B0;
constexpr QRgb kGreen = 0xFF4CAF50;
constexpr QRgb kGrey = 0xFF9E9E9E;

const StatusLook kStatuses[] = {
    {"TASK_OPEN", &S::tasksStatusOpen, kOrange, TaskAction::claim},
    {"TASK_ASSIGNED", &S::tasksStatusAssigned, kBlue, TaskAction::start},
    {"TASK_IN_PROGRESS", &S::tasksStatusInProgress, kPurple, TaskAction::complete},
    {"TASK_DONE", &S::tasksStatusDone, kGreen, TaskAction::none},
    {"TASK_CANCELLED", &S::tasksStatusCancelled, kGrey, TaskAction::none},
};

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
  return statusWire.value_or(QString());
}

QColor taskStatusColor(const std::optional<QString>& statusWire) {
  const StatusLook* look = statusLook(statusWire);
  return QColor::fromRgba(look ? look->colour : kGrey);
}

QString taskTypeLabel(const std::optional<QString>& typeWire) {
  if (!typeWire) return {};
  for (const TypeLook& look : kTypes)
    if (*typeWire == QLatin1String(look.wire)) return (S::of().*(look.label))();
  return *typeWire;
}

QColor taskPriorityColor(qint64 priority) {
  switch (priority) {
    case 1:
      return QColor::fromRgba(0xFFFA3535);
    case 2:
      return QColor::fromRgba(0xFFFF8F1F);
    case 3:
      return QColor::fromRgba(0xFF1677FF);
    default:
      return QColor::fromRgba(0xFF8C8C8C);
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
  return {};
}

QColor taskTypeColor() {
  return QColor::fromRgba(0xFF1677FF);
}

QColor taskCompleteColor() {
  return QColor::fromRgba(0xFF00B578);
}

QString taskPlaceText(const TaskInfo& task) {
  if (!task.skuCode || task.skuCode->isEmpty()) return task.warehouseCode;
  return task.warehouseCode + QStringLiteral(" · ") + *task.skuCode;
}

QString taskSkuText(const TaskInfo& task) {
  if (!task.skuCode || task.skuCode->isEmpty()) return QStringLiteral("-");
  return *task.skuCode;
}

bool taskMatchesSearch(const TaskInfo& task, const QString& loweredQuery) {
  return task.taskNumber.toLower().contains(loweredQuery) ||
         task.skuCode.value_or(QString()).toLower().contains(loweredQuery);
}

QList<TaskFilterChoice> taskFilterChoices() {
  QList<TaskFilterChoice> choices{{QString(), S::of().approvalFilterAll()}};
  for (const StatusLook& look : kStatuses) {
    if (QLatin1String(look.wire) == QLatin1String("TASK_CANCELLED")) continue;
    choices.append({QLatin1String(look.wire), (S::of().*(look.label))()});
  }
  return choices;
}

QList<TaskInfo> filterTasks(const QList<TaskInfo>& tasks, const QString& statusWire) {
  if (statusWire.isEmpty()) return tasks;
  QList<TaskInfo> out;
  for (const TaskInfo& task : tasks)
    if (task.statusWire() == statusWire) out.append(task);
  return out;
}
