/*
 * Decides whether a scanned picking may join a loading list. Type and state are tested first in
 * both places, then duplicates and the warehouse, in an order that depends on where the scan
 * happens.
 */
#include "features/loading/domain/loading_scan_check.h"

std::optional<LoadingScanRefusal> loadingScanRefusal(const ScannedPicking& picking,
                                                     const QList<qint64>& takenIds,
                                                     const QString& warehouseCode,
                                                     LoadingScanPlace place) {
  using R = LoadingScanRefusal;
  if (picking.pickingType != QLatin1String("OUTGOING")) return R::notOutgoing;
  if (picking.state != QLatin1String("PACKED")) return R::notPacked;
  const bool taken = takenIds.contains(picking.id);
  // A picking without a warehouse code never counts as from another warehouse.
  const bool otherWarehouse =
      !picking.fromWarehouseCode.isEmpty() && picking.fromWarehouseCode != warehouseCode;
  if (place == LoadingScanPlace::addDialog) {
    // The list's warehouse holds even when it is empty.
    if (otherWarehouse) return R::warehouseMismatch;
    if (taken) return R::duplicate;
    return std::nullopt;
  }
  if (taken) return R::duplicate;
  // On the creation page, any picking warehouse passes until the page's warehouse is fixed. With
  // neither known the scan is refused: "" and "" give needWarehouse.
  if (!warehouseCode.isEmpty() && otherWarehouse) return R::warehouseMismatch;
  if (warehouseCode.isEmpty() && picking.fromWarehouseCode.isEmpty()) return R::needWarehouse;
  return std::nullopt;
}
