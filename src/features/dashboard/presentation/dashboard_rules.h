#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include "features/dashboard/domain/dashboard_models.h"

// The dashboard's decisions, apart from any screen.
namespace dashboard_rules {

// The unread badge: none at 0 (or less), the number up to 99, "99+" beyond.
QString badgeText(qint64 unread);

// From this width the entry grid puts seven tiles in a row; below it four.
inline constexpr qreal kWideGridWidth = 700;
int gridColumns(qreal width);
// Width to height of a tile: taller tiles in the four-column grid.
qreal tileAspect(int columns);

// One quick entry of the grid.
struct Entry {
  QString labelKey;
  QString icon;
  QString route;
  QColor color;
};
// Every warehouse screen the shell offers, in grid order, coloured by position.
QList<Entry> entries();

// One column of the aging card.
struct AgingCell {
  int bucket = 0;
  qint64 quantity = 0;
  QString labelKey;
  QColor color;
  bool operator==(const AgingCell&) const = default;
};
// The five buckets the card shows, 0 where the map has none; other buckets are left out.
QList<AgingCell> agingCells(const StockAging& aging);

// How a bar of the trend chart is drawn.
enum class BarTone { empty, normal, peak };
inline constexpr int kTrendPoints = 14;
inline constexpr qreal kBarMaxHeight = 52;
inline constexpr qreal kBarMinHeight = 6;
inline constexpr qreal kEmptyBarHeight = 2;

struct TrendBar {
  qint64 count = 0;
  qreal height = 0;
  BarTone tone = BarTone::empty;
  // Empty for a count of 0 or less.
  QString label;
  bool operator==(const TrendBar&) const = default;
};
struct Trend {
  QList<TrendBar> bars;
  // "first date ~ last date" of the points shown; empty without points.
  QString range;
};
// The last 14 points, scaled against their peak (at least 1).
Trend trendOf(const QList<MovementPoint>& points);

// The low-stock row's subtitle: the location's name, else "#" and its id.
QString locationLabel(const LocationNames& names, qint64 locationId);

}  // namespace dashboard_rules
