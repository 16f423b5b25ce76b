#pragma once

#include <QList>
#include <QString>
#include <utility>

// One stock record below its safety level.
struct LowStockItem {
  qint64 locationId = 0;
  QString productCode;
  qint64 quantity = 0;
  bool operator==(const LowStockItem&) const = default;
};

// The warehouse's key figures; every figure the reply lacks is 0.
struct InventoryOverviewInfo {
  qint64 warehouseCount = 0;
  qint64 skuCount = 0;
  qint64 totalQuantity = 0;
  qint64 movementCount = 0;
  // In the server's order.
  QList<LowStockItem> lowStockItems;
  bool operator==(const InventoryOverviewInfo&) const = default;
};

// One day of the movement trend; the date is kept as the server wrote it.
struct MovementPoint {
  QString date;
  qint64 count = 0;
  bool operator==(const MovementPoint&) const = default;
};

// A small map that keeps its keys in the order they first arrived.
template <class K, class V>
class OrderedMap {
 public:
  // The value of `key`, or null.
  const V* find(const K& key) const {
    for (const auto& entry : entries_)
      if (entry.first == key) return &entry.second;
    return nullptr;
  }
  // Sets the value; a key already present keeps its place.
  V& operator[](const K& key) {
    for (auto& entry : entries_)
      if (entry.first == key) return entry.second;
    entries_.append({key, V{}});
    return entries_.last().second;
  }
  const QList<std::pair<K, V>>& entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  qsizetype size() const { return entries_.size(); }
  bool operator==(const OrderedMap&) const = default;

 private:
  QList<std::pair<K, V>> entries_;
};

// Location id → name.
using LocationNames = OrderedMap<qint64, QString>;
// Age bucket (its lower bound in days) → total quantity in it.
using StockAging = OrderedMap<int, qint64>;
