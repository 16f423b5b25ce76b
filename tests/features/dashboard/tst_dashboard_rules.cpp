/*
 * Tests the pure functions of dashboard_rules: unread badge text, grid columns and tile aspect by
 * width, the tiles against the route table's warehouse screens, trend bars from movement points,
 * the fixed aging cells and location labels. Each table-driven test passes values in and compares
 * the returned text or structures. The points helper dates movement points d1, d2 and so on, so
 * trend ranges are easy to read.
 */
#include <QtTest>

#include "app_router/route_table.h"
#include "features/dashboard/presentation/dashboard_rules.h"

using namespace dashboard_rules;

namespace {

// Dates follow list position, so a range "d7 ~ d20" names the seventh and twentieth counts.
QList<MovementPoint> points(const QList<qint64>& counts) {
  QList<MovementPoint> list;
  for (int i = 0; i < counts.size(); ++i)
    list.append({QStringLiteral("d%1").arg(i + 1), counts.at(i)});
  return list;
}

}  // namespace

// The dashboard's pure decisions: badge, grid, trend bars, aging cells and location labels.
class TestDashboardRules : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void badge_data() {
    QTest::addColumn<qint64>("unread");
    QTest::addColumn<QString>("text");
    // Zero and negative counts both show no badge.
    QTest::newRow("none") << qint64(0) << "";
    QTest::newRow("negative") << qint64(-3) << "";
    QTest::newRow("one") << qint64(1) << "1";
    QTest::newRow("99") << qint64(99) << "99";
    // Counts above 99 are capped as "99+".
    QTest::newRow("100") << qint64(100) << "99+";
    QTest::newRow("2500") << qint64(2500) << "99+";
  }
  void badge() {
    QFETCH(qint64, unread);
    QFETCH(QString, text);
    QCOMPARE(badgeText(unread), text);
  }

  void grid_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<qreal>("aspect");
    // 699 and 700 sit on either side of the width where the grid goes from 4 to 7 columns, each
    // column count with its own tile aspect.
    QTest::newRow("699") << qreal(699) << 4 << qreal(0.9);
    QTest::newRow("700") << qreal(700) << 7 << qreal(1.4);
  }
  void grid() {
    QFETCH(qreal, width);
    QFETCH(int, columns);
    QFETCH(qreal, aspect);
    QCOMPARE(gridColumns(width), columns);
    QCOMPARE(tileAspect(columns), aspect);
  }

  // Every screen of the warehouse branch has its tile, once; colours follow the palette.
  void entriesReachEveryWarehouseScreen() {
    const RouteTable& table = RouteTable::instance();
    // Index of the route named wms; if the name repeats, the last match wins.
    int wms = -1;
    for (int i = 0; i < table.routes().size(); ++i)
      if (table.route(i).name == QLatin1String("wms")) wms = i;
    QSet<QString> screens;
    for (const RouteDef& r : table.routes())
      if (r.parent == wms) screens << QStringLiteral("/wms/") + r.pattern;
    QSet<QString> tiles;
    for (const Entry& e : entries()) tiles << e.route;
    QCOMPARE(tiles, screens);
    // The set comparison hides duplicates, so this size check is what proves each screen has one
    // tile only.
    QCOMPARE(entries().size(), screens.size());
    QCOMPARE(entries().first().route, QString("/wms/asn"));
    // The eighth tile's colour is checked as a sample of the palette.
    QCOMPARE(entries().at(7).color, QColor::fromRgba(0xFF2F54EB));
  }

  void trend_data() {
    QTest::addColumn<QList<qint64>>("counts");
    QTest::addColumn<QList<TrendBar>>("bars");
    QTest::addColumn<QString>("range");
    QList<qint64> twenty;
    for (qint64 i = 1; i <= 20; ++i) twenty << i;
    QList<TrendBar> lastFourteen;
    // Only the last 14 of 20 points become bars. Heights scale each count against the largest (20)
    // up to 52, with a floor of 6: count 7 gives 7/20*52 = 18.2. Only the maximum is the peak.
    for (qint64 i = 7; i <= 20; ++i)
      lastFourteen << TrendBar{i, std::max(qreal(6), qreal(i) / 20 * 52),
                               i == 20 ? BarTone::peak : BarTone::normal, QString::number(i)};
    QTest::newRow("20 points: the last 14") << twenty << lastFourteen << "d7 ~ d20";
    // With every count zero, each bar is 2 high, empty in tone and unlabelled.
    const TrendBar flat{0, 2, BarTone::empty, ""};
    QTest::newRow("all zero") << QList<qint64>{0, 0, 0} << QList<TrendBar>{flat, flat, flat}
                              << "d1 ~ d3";
    // Count 1 against 100 would be 0.52 high, so the floor of 6 applies; 100 fills 52.
    QTest::newRow("1 and 100") << QList<qint64>{1, 100}
                               << QList<TrendBar>{{1, 6, BarTone::normal, "1"},
                                                  {100, 52, BarTone::peak, "100"}}
                               << "d1 ~ d2";
    // No points give no bars and an empty range.
    QTest::newRow("none") << QList<qint64>{} << QList<TrendBar>{} << "";
  }
  void trend() {
    QFETCH(QList<qint64>, counts);
    QFETCH(QList<TrendBar>, bars);
    QFETCH(QString, range);
    const Trend t = trendOf(points(counts));
    QCOMPARE(t.bars, bars);
    QCOMPARE(t.range, range);
  }

  // A map holding only an odd bucket still gives the five columns, all zero.
  void agingCard_data() {
    QTest::addColumn<int>("bucket");
    QTest::addColumn<QList<qint64>>("shown");
    QTest::newRow("only 45") << 45 << QList<qint64>{0, 0, 0, 0, 0};
    // 90 is one of the five cells, so its 7 shows in fourth place; 45 is not, so it is dropped.
    QTest::newRow("only 90") << 90 << QList<qint64>{0, 0, 0, 7, 0};
  }
  void agingCard() {
    QFETCH(int, bucket);
    QFETCH(QList<qint64>, shown);
    StockAging aging;
    aging[bucket] = 7;
    QList<qint64> quantities;
    QList<int> buckets;
    for (const AgingCell& c : agingCells(aging)) {
      quantities << c.quantity;
      buckets << c.bucket;
    }
    QCOMPARE(quantities, shown);
    // In both rows the cells are buckets 0, 30, 60, 90 and 180, in this order.
    QCOMPARE(buckets, (QList<int>{0, 30, 60, 90, 180}));
  }

  void locationLabels() {
    LocationNames names;
    names[101] = QStringLiteral("A-01-01");
    QCOMPARE(locationLabel(names, 101), QString("A-01-01"));
    // An id without a name shows as "#" and the id; 2^53 + 1 checks that the full 64-bit id is
    // printed.
    QCOMPARE(locationLabel(names, 0), QString("#0"));
    QCOMPARE(locationLabel({}, 9007199254740993), QString("#9007199254740993"));
  }
};

QTEST_GUILESS_MAIN(TestDashboardRules)
#include "tst_dashboard_rules.moc"
