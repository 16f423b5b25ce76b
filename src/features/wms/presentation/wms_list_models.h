#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/dashboard/domain/dashboard_models.h"
#include "features/wms/domain/wms_models.h"

// The lot card's rows: name, expiry line, status tag and remaining quantity.
class WmsLotModel : public KeyedListModel<LotInfo, QString> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the workbench's controller")
 public:
  enum Role { NameRole = Qt::UserRole + 1, ExpiryRole, TagTextRole, TagColorRole, RemainingRole };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;
  // Texts again in the current language.
  void retranslate();

 protected:
  QString keyOf(const LotInfo& lot) const override { return lot.name; }
  QVariant roleData(const LotInfo& lot, int role) const override;
};

// The recent-movements card's rows: number and the type and state labels.
class WmsPickingModel : public KeyedListModel<PickingRecord, QString> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the workbench's controller")
 public:
  enum Role { NumberRole = Qt::UserRole + 1, SubtitleRole };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;
  void retranslate();

 protected:
  QString keyOf(const PickingRecord& p) const override { return p.pickingNumber; }
  QVariant roleData(const PickingRecord& p, int role) const override;
};

// The low-stock table's rows: product code, "#" and location, quantity.
class WmsLowStockModel : public KeyedListModel<LowStockItem, QString> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the workbench's controller")
 public:
  enum Role { ProductCodeRole = Qt::UserRole + 1, LocationRole, QuantityRole };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const LowStockItem& item) const override {
    return item.productCode + QLatin1Char('#') + QString::number(item.locationId);
  }
  QVariant roleData(const LowStockItem& item, int role) const override;
};
