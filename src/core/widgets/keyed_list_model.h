#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSet>

// The part of every keyed list model that QML sees besides its roles: the row count.
class KeyedListModelBase : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QAbstractListModel::QAbstractListModel;
  virtual int count() const = 0;

 Q_SIGNALS:
  void countChanged();
};

// A list model whose rows are named by a key (a record's id). A new list is applied in place:
// rows whose key left are removed, rows whose key is new are inserted, rows that moved are moved
// and rows whose value changed are announced as changed. A view over it keeps its scroll
// position, its current row and its selection across a reload, since every row it knew keeps
// its identity. Rows are plain values with ==; keys must be unique in a list (a list that
// repeats a key is applied as a reset, since its rows cannot be told apart).
//
//   class PickingListModel : public KeyedListModel<PickingRow, qint64> {
//     Q_OBJECT
//     QML_ELEMENT
//    protected:
//     qint64 keyOf(const PickingRow& row) const override { return row.id; }
//     QVariant roleData(const PickingRow& row, int role) const override;
//     QHash<int, QByteArray> roleNames() const override;
//   };
template <class Row, class Key = QString>
class KeyedListModel : public KeyedListModelBase {
 public:
  using KeyedListModelBase::KeyedListModelBase;

  const QList<Row>& rows() const { return rows_; }
  int count() const override { return int(rows_.size()); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : count();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
      return {};
    return roleData(rows_.at(index.row()), role);
  }

  // The row of a key, or -1.
  int indexOfKey(const Key& key) const {
    for (int i = 0; i < rows_.size(); ++i)
      if (keyOf(rows_.at(i)) == key) return i;
    return -1;
  }

  void setRows(const QList<Row>& next) {
    const int before = count();
    QSet<Key> nextKeys;
    for (const Row& row : next) nextKeys.insert(keyOf(row));
    if (nextKeys.size() != next.size()) {
      beginResetModel();
      rows_ = next;
      endResetModel();
    } else {
      removeRowsNotIn(nextKeys);
      placeRows(next);
    }
    if (count() != before) Q_EMIT countChanged();
  }

 protected:
  virtual Key keyOf(const Row& row) const = 0;
  virtual QVariant roleData(const Row& row, int role) const = 0;

 private:
  // Removes, bottom up and in runs, every row whose key is not in `keep`.
  void removeRowsNotIn(const QSet<Key>& keep) {
    int last = int(rows_.size()) - 1;
    while (last >= 0) {
      if (keep.contains(keyOf(rows_.at(last)))) {
        --last;
        continue;
      }
      int first = last;
      while (first > 0 && !keep.contains(keyOf(rows_.at(first - 1)))) --first;
      beginRemoveRows({}, first, last);
      rows_.remove(first, last - first + 1);
      endRemoveRows();
      last = first - 1;
    }
  }

  // Every row of `next` is known or new: walks it top down, moving known rows into place,
  // inserting runs of new ones and announcing changed values.
  void placeRows(const QList<Row>& next) {
    QSet<Key> known;
    for (const Row& row : rows_) known.insert(keyOf(row));
    int i = 0;
    while (i < next.size()) {
      const Key key = keyOf(next.at(i));
      if (!known.contains(key)) {
        int end = i + 1;
        while (end < next.size() && !known.contains(keyOf(next.at(end)))) ++end;
        beginInsertRows({}, i, end - 1);
        for (int k = i; k < end; ++k) rows_.insert(k, next.at(k));
        endInsertRows();
        i = end;
        continue;
      }
      if (keyOf(rows_.at(i)) != key) {
        int from = i + 1;
        while (keyOf(rows_.at(from)) != key) ++from;
        beginMoveRows({}, from, from, {}, i);
        rows_.move(from, i);
        endMoveRows();
      }
      if (!(rows_.at(i) == next.at(i))) {
        rows_[i] = next.at(i);
        Q_EMIT dataChanged(index(i), index(i));
      }
      ++i;
    }
  }

  QList<Row> rows_;
};
