/*
 * Stores the table's parts as a list of QVariantList. Each value of an item is exposed as a role
 * numbered from Qt::UserRole + 1, in role-name order. setItems compares the new list with the old
 * one, so views get change, insert and remove notices rather than a reset.
 */
#include "core/widgets/table/table_items_model.h"

TableItemsModel::TableItemsModel(QList<QByteArray> roleNames, QObject* parent)
    : QAbstractListModel(parent), roleNames_(std::move(roleNames)) {}

void TableItemsModel::setItems(QList<QVariantList> items) {
  const int oldCount = count();
  const int newCount = int(items.size());
  const int common = std::min(oldCount, newCount);
  int firstChanged = -1;
  int lastChanged = -1;
  for (int i = 0; i < common; ++i) {
    // Equal items are skipped, so setting an unchanged list of the same length emits nothing.
    if (items_.at(i) == items.at(i)) continue;
    items_[i] = items.at(i);
    if (firstChanged < 0) firstChanged = i;
    lastChanged = i;
  }
  // One dataChanged spans the first to the last changed row, including unchanged rows between
  // them. For example, changes at rows 2 and 7 report rows 2 to 7.
  if (firstChanged >= 0) Q_EMIT dataChanged(index(firstChanged), index(lastChanged));
  if (newCount < oldCount) {
    beginRemoveRows({}, newCount, oldCount - 1);
    items_.resize(newCount);
    endRemoveRows();
  } else if (newCount > oldCount) {
    beginInsertRows({}, oldCount, newCount - 1);
    items_.append(items.mid(oldCount));
    endInsertRows();
  }
  if (newCount != oldCount) Q_EMIT countChanged();
}

int TableItemsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant TableItemsModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  // Role Qt::UserRole + 1 maps to value 0. Any role outside the item's values, Qt's built-in roles
  // included, gives an empty QVariant.
  const int column = role - (Qt::UserRole + 1);
  const QVariantList& item = items_.at(index.row());
  return column >= 0 && column < item.size() ? item.at(column) : QVariant();
}

QHash<int, QByteArray> TableItemsModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (qsizetype i = 0; i < roleNames_.size(); ++i)
    names.insert(Qt::UserRole + 1 + int(i), roleNames_.at(i));
  return names;
}
