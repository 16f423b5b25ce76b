/*
 * Turns the dashboard's raw figures into what the page draws, such as badge text, grid layout,
 * coloured entry tiles, aging cells and scaled trend bars. The functions read only their arguments
 * and fixed tables and keep no state between calls, so they can be called in any order.
 */
#include "features/dashboard/presentation/dashboard_rules.h"
#include "core/themes/status_palette.h"

#include <algorithm>

namespace dashboard_rules {

QString badgeText(qint64 unread) {
  if (unread <= 0) return {};
  // 100 and 5000 both read "99+"; 99 reads "99".
  if (unread > 99) return QStringLiteral("99+");
  return QString::number(unread);
}

int gridColumns(qreal width) {
  return width >= kWideGridWidth ? 7 : 4;
}

qreal tileAspect(int columns) {
  return columns <= 4 ? 0.9 : 1.4;
}

QList<Entry> entries() {
  // Tiles take their colour by position, the palette repeating after its tenth.
  static const StatusPalette::Color kPalette[] = {
      StatusPalette::SignalBlue,   StatusPalette::SignalCyan,     StatusPalette::SignalGreen,
      StatusPalette::SignalGold,   StatusPalette::SignalViolet,   StatusPalette::SignalMagenta,
      StatusPalette::SignalOrange, StatusPalette::SignalGeekBlue, StatusPalette::SignalVolcano,
      StatusPalette::SignalSlate};
  struct Tile {
    const char* labelKey;
    const char* icon;
    const char* route;
  };
  static const Tile kTiles[] = {
      {"navInbound", "local_shipping", "/wms/asn"},
      {"navOutbound", "outbound", "/wms/outbound"},
      {"navWave", "waves", "/wms/wave"},
      {"navCycleCount", "fact_check", "/wms/count"},
      {"navTasks", "assignment", "/wms/tasks"},
      {"navRma", "assignment_return", "/wms/rma"},
      {"navSerial", "qr_code_scanner", "/wms/serial"},
      {"navLoading", "airport_shuttle", "/wms/loading"},
      {"navConsumable", "category", "/wms/consumable"},
  };
  QList<Entry> list;
  int position = 0;
  // position % 10 wraps to the first colour only from an eleventh tile on, so the nine tiles take
  // the first nine colours in order.
  for (const Tile& tile : kTiles)
    list.append({QLatin1String(tile.labelKey), QLatin1String(tile.icon), QLatin1String(tile.route),
                 StatusPalette::of(kPalette[position++ % std::size(kPalette)])});
  return list;
}

QList<AgingCell> agingCells(const StockAging& aging) {
  struct Bucket {
    int days;
    const char* labelKey;
    StatusPalette::Color color;
  };
  static const Bucket kBuckets[] = {{0, "agingBucket0", StatusPalette::SignalGreen},
                                    {30, "agingBucket30", StatusPalette::SignalGold},
                                    {60, "agingBucket60", StatusPalette::SignalOrange},
                                    {90, "agingBucket90", StatusPalette::SignalVolcano},
                                    {180, "agingBucket180", StatusPalette::SignalRed}};
  QList<AgingCell> cells;
  for (const Bucket& b : kBuckets) {
    // A bucket missing from the map reads as 0, so the card always gets all five columns; map keys
    // other than these five days are never read.
    const qint64* quantity = aging.find(b.days);
    cells.append(
        {b.days, quantity ? *quantity : 0, QLatin1String(b.labelKey), StatusPalette::of(b.color)});
  }
  return cells;
}

Trend trendOf(const QList<MovementPoint>& points) {
  Trend trend;
  if (points.isEmpty()) return trend;
  // Keeps only the last kTrendPoints (14) points: with 20 points, mid(6) leaves the last 14; with
  // 5, mid(0) keeps them all.
  const QList<MovementPoint> shown =
      points.mid(std::max<qsizetype>(0, points.size() - kTrendPoints));
  // Starting at 1 keeps the peak at 1 or more even when every shown count is 0 or negative.
  qint64 peak = 1;
  for (const MovementPoint& p : shown) peak = std::max(peak, p.count);
  for (const MovementPoint& p : shown) {
    TrendBar bar;
    bar.count = p.count;
    if (p.count <= 0) {
      bar.height = kEmptyBarHeight;
      bar.tone = BarTone::empty;
    } else {
      // With peak 40, a count of 10 gives 10/40*52 = 13, and a count of 1 gives 1.3, raised to the
      // floor of 6; the peak itself gets 52.
      bar.height =
          std::clamp(qreal(p.count) / qreal(peak) * kBarMaxHeight, kBarMinHeight, kBarMaxHeight);
      // Every bar equal to the peak is toned as peak, so a tie gives several peak bars.
      bar.tone = p.count == peak ? BarTone::peak : BarTone::normal;
      bar.label = QString::number(p.count);
    }
    trend.bars.append(bar);
  }
  // shown is non-empty because points was, so first() and last() are valid; a single point gives
  // "d ~ d".
  trend.range = shown.first().date + QStringLiteral(" ~ ") + shown.last().date;
  return trend;
}

QString locationLabel(const LocationNames& names, qint64 locationId) {
  if (const QString* name = names.find(locationId)) return *name;
  // An id missing from the names, such as 42, reads "#42".
  return QLatin1Char('#') + QString::number(locationId);
}

}  // namespace dashboard_rules
