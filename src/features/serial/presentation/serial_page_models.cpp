/*
 * Exposes record lines and look-up history to QML by role name. Each model reads its values from
 * the row at read time, and status texts and tones are computed through serial_rules.
 */
#include "features/serial/presentation/serial_page_models.h"

#include "l10n/s.h"

QHash<int, QByteArray> SerialLinesModel::roleNames() const {
  return {{LabelRole, "label"}, {ValueRole, "value"}, {ToneRole, "tone"}};
}

QVariant SerialLinesModel::roleData(const serial_rules::Line& line, int role) const {
  switch (role) {
    case LabelRole:
      return line.label;
    case ValueRole:
      return line.value;
    case ToneRole:
      // No colour: the theme's accent.
      return line.tone ? StatusPalette::of(*line.tone) : QColor();
  }
  // Any role not listed gives an invalid QVariant.
  return {};
}

SerialHistoryModel::SerialHistoryModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    // Status text is computed from the catalog when read, so a language change marks that role
    // changed on every row. An empty model is skipped because index(-1) would be invalid.
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {StatusTextRole});
  });
}

QHash<int, QByteArray> SerialHistoryModel::roleNames() const {
  return {{SerialNoRole, "serialNo"},
          {SkuCodeRole, "skuCode"},
          {WarehouseCodeRole, "warehouseCode"},
          {StatusTextRole, "statusText"},
          {StatusToneRole, "statusTone"}};
}

QVariant SerialHistoryModel::roleData(const SerialInfo& info, int role) const {
  switch (role) {
    case SerialNoRole:
      return info.serialNo;
    case SkuCodeRole:
      return info.skuCode;
    case WarehouseCodeRole:
      return info.warehouseCode;
    case StatusTextRole:
      return serial_rules::statusText(info.status);
    case StatusToneRole:
      return StatusPalette::of(serial_rules::statusTone(info.status));
  }
  return {};
}
