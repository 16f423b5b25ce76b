/*
 * Adapts a DashboardCubit's state and an unread-count source into the models and strings a QML
 * dashboard page binds to. The constructor fills the fixed entry tiles once, connects the cubit's
 * stateChanged to refresh, and then calls refresh so the page has values before any load ends.
 * refresh rebuilds the figures, aging cells, trend bars and low-stock rows from the ready state,
 * or from an empty DashboardReady when the cubit is absent or not ready, and then emits
 * contentChanged.
 */
#include "features/dashboard/presentation/dashboard_page_controller.h"

#include <QMetaProperty>

#include "features/dashboard/presentation/dashboard_rules.h"

namespace {

// Looked up by name through Qt's meta-object system, so any source object with such a property can
// drive the badge.
const char* const kUnreadCount = "unreadCount";

// Any tone other than peak or normal becomes EmptyBar.
DashboardPageController::BarTone barToneOf(dashboard_rules::BarTone tone) {
  switch (tone) {
    case dashboard_rules::BarTone::peak:
      return DashboardPageController::PeakBar;
    case dashboard_rules::BarTone::normal:
      return DashboardPageController::NormalBar;
    case dashboard_rules::BarTone::empty:
      break;
  }
  return DashboardPageController::EmptyBar;
}

}  // namespace

DashboardPageController::DashboardPageController(std::unique_ptr<DashboardCubit> cubit,
                                                 QObject* badgeSource, QObject* parent)
    : StateHolder(parent),
      cubit_(std::move(cubit)),
      entries_(new DashboardRowsModel({"labelKey", "icon", "route", "tint"}, this)),
      aging_(new DashboardRowsModel({"quantityText", "labelKey", "tint"}, this)),
      trend_(new DashboardRowsModel({"barHeight", "tone", "label"}, this)),
      lowStock_(new DashboardRowsModel({"quantityText", "productCode", "location"}, this)) {
  QList<QVariantMap> tiles;
  for (const dashboard_rules::Entry& e : dashboard_rules::entries())
    tiles.append(
        {{"labelKey", e.labelKey}, {"icon", e.icon}, {"route", e.route}, {"tint", e.color}});
  entries_->setList(tiles);
  // Without a cubit no connection is made, and the page keeps the zeroed content from the first
  // refresh.
  if (cubit_)
    connect(cubit_.get(), &StateHolder::stateChanged, this, &DashboardPageController::refresh);
  setBadgeSource(badgeSource);
  refresh();
}

// The qualified call runs this class's close directly, which also closes the cubit.
DashboardPageController::~DashboardPageController() {
  DashboardPageController::close();
}

void DashboardPageController::close() {
  if (cubit_) cubit_->close();
  StateHolder::close();
}

// Setting the same source again does nothing; otherwise the old notify connection is dropped
// first. When the new source lacks unreadCount or its notify signal, badgeChanged is emitted once
// here and never again for that source.
void DashboardPageController::setBadgeSource(QObject* source) {
  if (badgeSource_ == source) return;
  disconnect(badgeConnection_);
  badgeSource_ = source;
  if (source) {
    const QMetaObject* meta = source->metaObject();
    const int index = meta->indexOfProperty(kUnreadCount);
    const QMetaProperty property = index >= 0 ? meta->property(index) : QMetaProperty();
    const int changed = metaObject()->indexOfSignal("badgeChanged()");
    if (property.hasNotifySignal())
      badgeConnection_ =
          connect(source, property.notifySignal(), this, metaObject()->method(changed));
  }
  Q_EMIT badgeChanged();
}

QString DashboardPageController::badgeText() const {
  if (!badgeSource_) return {};
  // A source without the property yields an invalid QVariant, which toLongLong reads as 0.
  return dashboard_rules::badgeText(badgeSource_->property(kUnreadCount).toLongLong());
}

// A missing cubit, or one still initial or loading, keeps the page in the loading phase.
PagePhase::Kind DashboardPageController::body() const {
  if (cubit_ && cubit_->ready()) return PagePhase::Ready;
  if (cubit_ && cubit_->failed()) return PagePhase::Failure;
  return PagePhase::Loading;
}

int DashboardPageController::gridColumns(qreal width) {
  return dashboard_rules::gridColumns(width);
}

qreal DashboardPageController::tileAspect(int columns) {
  return dashboard_rules::tileAspect(columns);
}

void DashboardPageController::refresh() {
  const DashboardReady* ready = cubit_ ? std::get_if<DashboardReady>(&cubit_->state()) : nullptr;
  // Copying the ready state, or falling back to a default one, means that outside the ready state
  // the figures read 0 and every list is empty.
  const DashboardReady shown = ready ? *ready : DashboardReady{};
  const InventoryOverviewInfo& o = shown.overview;
  figures_ = {QString::number(o.warehouseCount), QString::number(o.skuCount),
              QString::number(o.totalQuantity), QString::number(o.movementCount)};

  // An empty aging map hides the section and clears its cells.
  agingVisible_ = !shown.aging.isEmpty();
  QList<QVariantMap> cells;
  if (agingVisible_) {
    for (const dashboard_rules::AgingCell& c : dashboard_rules::agingCells(shown.aging))
      cells.append({{"quantityText", QString::number(c.quantity)},
                    {"labelKey", c.labelKey},
                    {"tint", c.color}});
  }
  aging_->setList(cells);

  const dashboard_rules::Trend trend = dashboard_rules::trendOf(shown.trend);
  QList<QVariantMap> bars;
  for (const dashboard_rules::TrendBar& b : trend.bars)
    bars.append({{"barHeight", b.height}, {"tone", int(barToneOf(b.tone))}, {"label", b.label}});
  trend_->setList(bars);
  // The range comes from trendOf together with the bars, so the axis always matches the bars just
  // set.
  trendRange_ = trend.range;

  QList<QVariantMap> items;
  for (const LowStockItem& item : o.lowStockItems)
    items.append(
        {{"quantityText", QString::number(item.quantity)},
         {"productCode", item.productCode},
         {"location", dashboard_rules::locationLabel(shown.locationNames, item.locationId)}});
  lowStock_->setList(items);
  Q_EMIT contentChanged();
}
