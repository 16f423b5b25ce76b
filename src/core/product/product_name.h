#pragma once

#include <QString>
#include <optional>

// What is known of one product.
struct ProductName {
  // Empty when the server has no name for it, or knows no such product.
  QString name;
  // Weight in grams as the server gives it; none when unknown.
  std::optional<qint64> weightGrams;

  bool operator==(const ProductName&) const = default;
};
