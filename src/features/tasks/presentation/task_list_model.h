#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/tasks/domain/task_info.h"

// One task as a row of the page: the task and whether its step is running.
struct TaskRow {
  TaskInfo task;
  bool busy = false;
  bool operator==(const TaskRow&) const = default;
};

// The tasks the page shows (after the status filter), one row per task, updated in place. The
// roles carry the texts and colours of the card and the table's drawn cells; the texts follow
// the language.
class TaskListModel : public KeyedListModel<TaskRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The task page's controller owns its list")

 public:
  enum Role {
    IdTextRole = Qt::UserRole + 1,
    TaskNumberRole,
    PriorityTextRole,
    PriorityColorRole,
    StatusLabelRole,
    StatusColorRole,
    TypeLabelRole,
    PlaceTextRole,
    QuantityTextRole,
    ActionLabelRole,
    // An ActionKind.
    ActionKindRole,
    ActionBusyRole,
  };

  // The step a task's button takes, if any.
  enum ActionKind { NoAction, Claim, Start, Complete };
  Q_ENUM(ActionKind)

  explicit TaskListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;
  // Every role of a row, by role name; empty for a row that does not exist.
  QVariantMap rowData(int row) const;

 protected:
  qint64 keyOf(const TaskRow& row) const override { return row.task.id; }
  QVariant roleData(const TaskRow& row, int role) const override;
};
