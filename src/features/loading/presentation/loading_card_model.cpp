/*
 * Exposes loading lists to QML as card rows, and loading screen rows as title, subtitle and
 * trailing texts; each role's value is computed from the stored row when asked. The card model
 * re-emits dataChanged over all rows when the language changes and only for the colour role when
 * the theme changes, so views refresh texts and tag colours without rows being replaced.
 */
#include "features/loading/presentation/loading_card_model.h"

#include "core/themes/theme_controller.h"
#include "features/loading/presentation/loading_texts.h"
#include "l10n/s.h"

LoadingCardModel::LoadingCardModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    // The count check guards an empty model, where the last index would be index(-1).
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1));
  });
}

QHash<int, QByteArray> LoadingCardModel::roleNames() const {
  return {{LoadingNumberRole, "loadingNumber"}, {StatusLabelRole, "statusLabel"},
          {StatusColorRole, "statusColor"},     {WarehouseCodeRole, "warehouseCode"},
          {VehicleNoRole, "vehicleNo"},         {DriverNameRole, "driverName"},
          {CountsTextRole, "countsText"},       {HandoverTextRole, "handoverText"}};
}

void LoadingCardModel::setTheme(ThemeController* theme) {
  // Drops the old theme's connections so a replaced theme no longer refreshes this model.
  if (theme_) disconnect(theme_, nullptr, this, nullptr);
  theme_ = theme;
  // Every step of a cross-fade: the tags fade with the page.
  if (theme)
    connect(theme, &ThemeController::themeChanged, this, [this] {
      if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {StatusColorRole});
    });
}

QVariant LoadingCardModel::roleData(const LoadingListInfo& row, int role) const {
  switch (role) {
    case LoadingNumberRole:
      return row.loadingNumber;
    case StatusLabelRole:
      return loadingStatusLabel(row.status);
    case StatusColorRole:
      // theme_ is a QPointer, so it reads null once the theme is destroyed.
      return loadingStatusColor(row.status, theme_);
    case WarehouseCodeRole:
      return row.warehouseCode;
    case VehicleNoRole:
      return row.vehicleNo;
    case DriverNameRole:
      return row.driverName;
    case CountsTextRole:
      return loadingCountsText(row);
    case HandoverTextRole:
      return loadingHandoverText(row);
    default:
      return {};
  }
}

QHash<int, QByteArray> LoadingRowsModel::roleNames() const {
  return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {TrailingRole, "trailing"}};
}

QVariant LoadingRowsModel::roleData(const LoadingRow& row, int role) const {
  switch (role) {
    case TitleRole:
      return row.title;
    case SubtitleRole:
      return row.subtitle;
    case TrailingRole:
      return row.trailing;
    default:
      return {};
  }
}
