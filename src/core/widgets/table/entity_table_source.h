#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "core/widgets/table/entity_row_adapter.h"

// What a page hands its wide table: all of its rows and the table's columns. The page keeps one
// source and replaces its rows whenever its list changes; a table showing the source keeps its
// search, sort, page size and filters across the change.
class EntityTableSource : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A table source is made by the page's C++")

 public:
  explicit EntityTableSource(QObject* parent = nullptr);

  // Never null: an empty source has no rows and no columns. A reader may keep the adapter while
  // the source moves on to a new one.
  std::shared_ptr<const EntityRowAdapter> rows() const { return rows_; }
  void setRows(std::shared_ptr<const EntityRowAdapter> rows);

  template <typename T>
  void setRows(QList<T> rows, QList<EntityColumnSpec<T>> columns,
               typename EntityRows<T>::Matcher matcher) {
    setRows(
        std::make_shared<EntityRows<T>>(std::move(rows), std::move(columns), std::move(matcher)));
  }

  // The adapter of no rows and no columns.
  static std::shared_ptr<const EntityRowAdapter> noRows();

 Q_SIGNALS:
  void rowsChanged();

 private:
  std::shared_ptr<const EntityRowAdapter> rows_;
};
