/*
 * Turns lot, picking and low-stock records into the values the workbench's QML delegates read by
 * role name. Lot and picking texts come from the string catalog and wms_rules, so their
 * retranslate re-emits dataChanged over every row after a language change; low-stock values are
 * plain codes and numbers and have none.
 */
#include "features/wms/presentation/wms_list_models.h"

#include "features/wms/presentation/wms_rules.h"
#include "l10n/s.h"

QHash<int, QByteArray> WmsLotModel::roleNames() const {
  return {{NameRole, "lotName"},
          {ExpiryRole, "expiryLine"},
          {TagTextRole, "tagText"},
          {TagColorRole, "tagColor"},
          {RemainingRole, "remainingLine"}};
}

QVariant WmsLotModel::roleData(const LotInfo& lot, int role) const {
  const S& s = S::of();
  switch (role) {
    case NameRole:
      return lot.name;
    case ExpiryRole: {
      const std::optional<QString> expiry = wms_rules::expiryText(lot.expiryDate);
      // With an expiry text the line reads the expiry label, a colon and the date; without one it
      // is the no-expiry label.
      return expiry ? s.lotExpiry() + QStringLiteral(": ") + *expiry : s.lotNoExpiry();
    }
    case TagTextRole:
      // Tag text and colour both follow the lot status through wms_rules.
      return s.byKey(wms_rules::lotTagKey(lot.lotStatus));
    case TagColorRole:
      return StatusPalette::of(wms_rules::lotTagColor(lot.lotStatus));
    case RemainingRole:
      return s.lotRemaining() + QStringLiteral(": ") + QString::number(lot.remainingQuantity);
  }
  return {};
}

void WmsLotModel::retranslate() {
  // Covers the first to the last row; an empty list emits nothing, since there is no row range to
  // name.
  if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1));
}

QHash<int, QByteArray> WmsPickingModel::roleNames() const {
  return {{NumberRole, "pickingNumber"}, {SubtitleRole, "subtitle"}};
}

QVariant WmsPickingModel::roleData(const PickingRecord& p, int role) const {
  switch (role) {
    case NumberRole:
      return p.pickingNumber;
    case SubtitleRole:
      return wms_rules::pickingSubtitle(p);
  }
  return {};
}

void WmsPickingModel::retranslate() {
  if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1));
}

QHash<int, QByteArray> WmsLowStockModel::roleNames() const {
  return {{ProductCodeRole, "productCode"},
          {LocationRole, "locationText"},
          {QuantityRole, "quantityText"}};
}

QVariant WmsLowStockModel::roleData(const LowStockItem& item, int role) const {
  switch (role) {
    case ProductCodeRole:
      return item.productCode;
    case LocationRole:
      // Example: location 12 shows as "#12".
      return QStringLiteral("#") + QString::number(item.locationId);
    case QuantityRole:
      return QString::number(item.quantity);
  }
  return {};
}
