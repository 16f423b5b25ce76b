#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"

// One choice of the task page's status filter as a chip.
struct TaskChip {
  // The status's wire value; empty for all tasks.
  QString statusWire;
  QString label;
  int count = 0;
  bool selected = false;
  bool operator==(const TaskChip&) const = default;
};

// The status filter's chips: All, Open, Assigned, In progress and Done, with the number of tasks
// of each and the chosen one selected.
class TaskChipsModel : public KeyedListModel<TaskChip, QString> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The task page's controller owns its chips")

 public:
  enum Role {
    StatusValueRole = Qt::UserRole + 1,
    ChipLabelRole,
    ChipCountLabelRole,
    ChipSelectedRole
  };

  using KeyedListModel::KeyedListModel;

  QHash<int, QByteArray> roleNames() const override;
  // "label (count)".
  static QString countLabel(const TaskChip& chip);

 protected:
  QString keyOf(const TaskChip& chip) const override { return chip.statusWire; }
  QVariant roleData(const TaskChip& chip, int role) const override;
};
