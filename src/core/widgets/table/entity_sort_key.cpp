/*
 * Builds sort keys that treat NaN and invalid times as no value, and orders them null first, then
 * numbers, then texts.
 */
#include "core/widgets/table/entity_sort_key.h"

#include <cmath>

EntitySortKey::EntitySortKey(double value) {
  if (!std::isnan(value)) value_ = value;
}

EntitySortKey::EntitySortKey(const QDateTime& value) {
  // A time sorts as its milliseconds since the epoch, a whole number.
  if (value.isValid()) value_ = value.toMSecsSinceEpoch();
}

namespace {

template <typename N>
int threeWay(N a, N b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// null 0, numbers 1, texts 2.
int rank(std::size_t index) {
  // Variant index 0 is monostate and 3 is QString, so whole and real numbers share one rank.
  return index == 0 ? 0 : (index == 3 ? 2 : 1);
}

}  // namespace

int EntitySortKey::compare(const EntitySortKey& a, const EntitySortKey& b) {
  const int ra = rank(a.value_.index());
  const int rb = rank(b.value_.index());
  if (ra != rb) return ra - rb;
  if (ra == 0) return 0;
  if (ra == 2) return std::get<QString>(a.value_).compare(std::get<QString>(b.value_));
  // Two whole numbers compare exactly, without a round trip through double.
  if (const auto* ia = std::get_if<qint64>(&a.value_)) {
    if (const auto* ib = std::get_if<qint64>(&b.value_)) return threeWay(*ia, *ib);
  }
  auto asReal = [](const auto& v) {
    return std::holds_alternative<qint64>(v) ? double(std::get<qint64>(v)) : std::get<double>(v);
  };
  return threeWay(asReal(a.value_), asReal(b.value_));
}
