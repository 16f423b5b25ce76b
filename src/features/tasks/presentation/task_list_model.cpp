/*
 * Turns each TaskRow into the values of the page's roles by calling the shared labelling
 * functions, so cards and table cells word a task the same way. The keyed base model reads
 * roleData one role at a time, while rowData gathers every role into one map for the wide table. A
 * language change marks every row changed instead of resetting the model, so views keep their rows
 * and only read the texts again.
 */
#include "features/tasks/presentation/task_list_model.h"

#include "features/tasks/presentation/task_labels.h"
#include "l10n/s.h"

namespace {

// Converts the labelling helpers' action into the model's QML-visible enum. TaskAction::none and
// any value not listed end as NoAction.
TaskListModel::ActionKind actionKindOf(TaskAction action) {
  switch (action) {
    case TaskAction::claim:
      return TaskListModel::Claim;
    case TaskAction::start:
      return TaskListModel::Start;
    case TaskAction::complete:
      return TaskListModel::Complete;
    case TaskAction::none:
      break;
  }
  return TaskListModel::NoAction;
}

}  // namespace

TaskListModel::TaskListModel(QObject* parent) : KeyedListModel(parent) {
  // Labels follow the language in place: rows stay, only their texts change.
  connect(&S::of(), &S::languageChanged, this, [this] {
    // Skipped for an empty model, where index(count() - 1) would be index(-1) and the range
    // invalid.
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1));
  });
}

QHash<int, QByteArray> TaskListModel::roleNames() const {
  return {{IdTextRole, "idText"},
          {TaskNumberRole, "taskNumber"},
          {PriorityTextRole, "priorityText"},
          {PriorityColorRole, "priorityColor"},
          {StatusLabelRole, "statusLabel"},
          {StatusColorRole, "statusColor"},
          {TypeLabelRole, "typeLabel"},
          {PlaceTextRole, "placeText"},
          {QuantityTextRole, "quantityText"},
          {ActionLabelRole, "actionLabel"},
          {ActionKindRole, "actionKind"},
          {ActionBusyRole, "actionBusy"}};
}

QVariant TaskListModel::roleData(const TaskRow& row, int role) const {
  const TaskInfo& t = row.task;
  switch (role) {
    case IdTextRole:
      // The id as text, the form TaskCubit::act takes back from the page.
      return QString::number(t.id);
    case TaskNumberRole:
      return t.taskNumber;
    case PriorityTextRole:
      return QString::number(t.priority);
    case PriorityColorRole:
      return taskPriorityColor(t.priority);
    case StatusLabelRole:
      return taskStatusLabel(t.statusWire());
    case StatusColorRole:
      return taskStatusColor(t.statusWire());
    case TypeLabelRole:
      return taskTypeLabel(t.typeWire());
    case PlaceTextRole:
      return taskPlaceText(t);
    case QuantityTextRole:
      return QString::number(t.quantity);
    case ActionLabelRole:
      return taskActionLabel(taskActionFor(t.statusWire()));
    case ActionKindRole:
      // Sent as an int, which QML compares with the ActionKind values.
      return int(actionKindOf(taskActionFor(t.statusWire())));
    case ActionBusyRole:
      // The busy flag comes from the row rather than the task, so it changes only when the
      // controller hands over new rows.
      return row.busy;
    default:
      return {};
  }
}

QVariantMap TaskListModel::rowData(int row) const {
  QVariantMap out;
  // Rows outside 0 to count() - 1 give an empty map.
  if (row < 0 || row >= count()) return out;
  const QHash<int, QByteArray> names = roleNames();
  for (auto it = names.cbegin(); it != names.cend(); ++it)
    out.insert(QString::fromLatin1(it.value()), roleData(rows().at(row), it.key()));
  return out;
}
