#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <variant>

// The value a table column sorts by: nothing, a number or a text. Numbers compare by value
// (whole and real alike), texts by their UTF-16 code units. Across kinds, nothing comes first,
// then numbers, then texts, so a column with missing values still sorts in one total order.
class EntitySortKey {
 public:
  EntitySortKey() = default;
  EntitySortKey(int value) : value_(qint64(value)) {}
  EntitySortKey(qint64 value) : value_(value) {}
  // A NaN has no place in an order; it counts as no value.
  EntitySortKey(double value);
  EntitySortKey(QString value) : value_(std::move(value)) {}
  // An invalid time counts as no value.
  EntitySortKey(const QDateTime& value);

  bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

  // Negative, zero or positive as `a` sorts before, with or after `b`.
  static int compare(const EntitySortKey& a, const EntitySortKey& b);

 private:
  std::variant<std::monostate, qint64, double, QString> value_;
};
