/*
 * Serves the status filter chips to QML, with one row per chip keyed by status wire value.
 */
#include "features/tasks/presentation/task_chips_model.h"

QHash<int, QByteArray> TaskChipsModel::roleNames() const {
  return {{StatusValueRole, "statusValue"},
          {ChipLabelRole, "chipLabel"},
          {ChipCountLabelRole, "chipCountLabel"},
          {ChipSelectedRole, "chipSelected"}};
}

QString TaskChipsModel::countLabel(const TaskChip& chip) {
  // A chip labelled "Open" with count 3 reads "Open (3)".
  return chip.label + QStringLiteral(" (") + QString::number(chip.count) + QLatin1Char(')');
}

QVariant TaskChipsModel::roleData(const TaskChip& chip, int role) const {
  switch (role) {
    case StatusValueRole:
      return chip.statusWire;
    case ChipLabelRole:
      return chip.label;
    case ChipCountLabelRole:
      return countLabel(chip);
    case ChipSelectedRole:
      return chip.selected;
    default:
      return {};
  }
}
