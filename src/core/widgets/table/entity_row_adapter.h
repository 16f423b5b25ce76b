#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "core/widgets/table/entity_column_spec.h"

// The rows a wide table shows, seen through their columns: the table controller works on this
// interface only, so it serves any row type. Rows and columns are named by their index.
class EntityRowAdapter {
 public:
  virtual ~EntityRowAdapter() = default;

  virtual int rowCount() const = 0;
  virtual int columnCount() const = 0;
  virtual EntityColumnInfo column(int column) const = 0;
  virtual QString cellText(int row, int column) const = 0;
  // Only asked of sortable columns.
  virtual EntitySortKey sortKey(int row, int column) const = 0;
  // Only asked of filterable columns.
  virtual QString filterValue(int row, int column) const = 0;
  // Whether the row matches the search; `loweredQuery` is trimmed, lower-cased and not empty.
  virtual bool matches(int row, const QString& loweredQuery) const = 0;
};

// The adapter over a list of T and its column specs; the matcher decides the search.
template <typename T>
class EntityRows final : public EntityRowAdapter {
 public:
  using Matcher = std::function<bool(const T&, const QString& loweredQuery)>;

  EntityRows(QList<T> rows, QList<EntityColumnSpec<T>> columns, Matcher matcher)
      : rows_(std::move(rows)), columns_(std::move(columns)), matcher_(std::move(matcher)) {}

  const T& row(int index) const { return rows_.at(index); }

  int rowCount() const override { return int(rows_.size()); }
  int columnCount() const override { return int(columns_.size()); }
  EntityColumnInfo column(int column) const override {
    const EntityColumnSpec<T>& c = columns_.at(column);
    return {c.label ? c.label() : QString(),
            bool(c.sortKey),
            bool(c.filterValue),
            c.numeric,
            c.expand,
            c.width,
            c.keep};
  }
  QString cellText(int row, int column) const override {
    const EntityColumnSpec<T>& c = columns_.at(column);
    return c.text ? c.text(rows_.at(row)) : QString();
  }
  EntitySortKey sortKey(int row, int column) const override {
    return columns_.at(column).sortKey(rows_.at(row));
  }
  QString filterValue(int row, int column) const override {
    return columns_.at(column).filterValue(rows_.at(row));
  }
  bool matches(int row, const QString& loweredQuery) const override {
    return !matcher_ || matcher_(rows_.at(row), loweredQuery);
  }

 private:
  QList<T> rows_;
  QList<EntityColumnSpec<T>> columns_;
  Matcher matcher_;
};
