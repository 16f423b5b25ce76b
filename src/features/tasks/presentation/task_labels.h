#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "features/tasks/domain/task_info.h"

// The step a worker can take on a task; it depends only on the task's status.
enum class TaskAction { none, claim, start, complete };

// How the task screen words and colours a task. Statuses and types are given as wire values
// ("TASK_OPEN"); absent means the task has none. A value the screen does not know is shown as it
// is, in grey, with no action.
QString taskStatusLabel(const std::optional<QString>& statusWire);
QColor taskStatusColor(const std::optional<QString>& statusWire);
QString taskTypeLabel(const std::optional<QString>& typeWire);
// The priority badge's colour: 1 red, 2 orange, 3 blue, anything else grey.
QColor taskPriorityColor(qint64 priority);

TaskAction taskActionFor(const std::optional<QString>& statusWire);
// Empty for no action.
QString taskActionLabel(TaskAction action);

// The colour of every type tag.
QColor taskTypeColor();
// The colour of the "complete" pill.
QColor taskCompleteColor();

// "warehouse · SKU", or the warehouse alone when the task has no SKU or an empty one.
QString taskPlaceText(const TaskInfo& task);
// The SKU of a table cell: "-" when absent or empty.
QString taskSkuText(const TaskInfo& task);

// Whether the task number or the SKU, in lower case, holds `loweredQuery`.
bool taskMatchesSearch(const TaskInfo& task, const QString& loweredQuery);

// One choice of the status filter: the wire value (empty for all tasks) and its label.
struct TaskFilterChoice {
  QString statusWire;
  QString label;
};
// All, Open, Assigned, In progress, Done: there is no choice for cancelled tasks.
QList<TaskFilterChoice> taskFilterChoices();

// The tasks whose status is `statusWire`; all of them for an empty filter. A task without a status
// matches no status.
QList<TaskInfo> filterTasks(const QList<TaskInfo>& tasks, const QString& statusWire);
