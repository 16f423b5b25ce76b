#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/widgets/table/entity_sort_key.h"

// How one column of a wide table is laid out and what it offers, whatever its rows are.
struct EntityColumnInfo {
  QString label;
  bool sortable = false;
  bool filterable = false;
  // Aligned at the end (right).
  bool numeric = false;
  // Takes a share of the spare width.
  bool expand = false;
  // A fixed width; otherwise the column is as wide as its content, within bounds.
  std::optional<qreal> width;
  // Kept at its content's width when the table is short of room (a status): the other columns
  // give way. A column of fixed width (the row's actions) is always kept.
  bool keep = false;
};

// One column of a wide table over rows of type T. The label is read at every draw, so a
// language switch redraws it. Without `sortKey` the column does not sort; without
// `filterValue` it offers no value filter.
template <typename T>
struct EntityColumnSpec {
  std::function<QString()> label;
  std::function<QString(const T&)> text;
  std::function<EntitySortKey(const T&)> sortKey = {};
  std::function<QString(const T&)> filterValue = {};
  bool numeric = false;
  bool expand = false;
  std::optional<qreal> width = std::nullopt;
  bool keep = false;
};
