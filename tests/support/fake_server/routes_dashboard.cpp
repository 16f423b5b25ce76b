/*
 * Serves the dashboard figures from a fixed stock table and a generated thirty-day movement trend,
 * plus a page of stock locations from the store. The overview sums the table and adds up the same
 * trend points that the trend route returns, so both agree within one day. The trend is rebuilt on
 * each call relative to today's date.
 */
#include <QDate>
#include <QJsonArray>
#include <QSet>

#include "support/fake_server/fake_wms_server.h"

namespace {

// The stock the dashboard sums up. Small enough to check its figures by eye: eight records,
// 1200 pieces in all, four of them below 20 pieces; one lies at a location the location list
// does not know (999).
struct Quant {
  const char* product;
  int locationId;
  int quantity;
  // Only the aging route reads this; -1 leaves bucketDays out of that row.
  int bucketDays;  // -1: the server did not say
};
const Quant kQuants[] = {
    {"SKU-1001", 101, 500, 0},  {"SKU-1002", 102, 300, 30}, {"SKU-2001", 103, 200, 60},
    {"SKU-2002", 104, 150, 90}, {"SKU-3001", 101, 12, 180}, {"SKU-3002", 105, 5, 0},
    {"SKU-4001", 999, 18, -1},  {"SKU-4002", 106, 15, 30},
};
// Strictly below: a quantity of exactly 20 is not low stock.
constexpr int kLowStockBelow = 20;
// Used when lowStockLimit is absent or not a number.
constexpr int kDefaultLowStockLimit = 10;

// Thirty days up to today: a weekly rhythm with a quiet Sunday (0) and a busy Monday.
QJsonArray trendPoints() {
  QJsonArray points;
  const QDate today = QDate::currentDate();
  for (int i = 29; i >= 0; --i) {
    const QDate day = today.addDays(-i);
    // Sunday (7) gives 0 and Monday (1) gives 48. Other days give 10 + 4·(i mod 5), from 10 to 26,
    // keyed by days back from today, so a given date's value shifts from one day to the next.
    const int count = day.dayOfWeek() == 7 ? 0 : day.dayOfWeek() == 1 ? 48 : 10 + 4 * (i % 5);
    points.append(
        QJsonObject{{"date", day.toString(Qt::ISODate)}, {"count", QString::number(count)}});
  }
  return points;
}

}  // namespace

void installDashboardRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();

  r.add("GET", "/app/v1/stock-quants:overview", [&store](FakeCall& c) {
    bool given = false;
    // given stays false for a missing or non-numeric value. A given 0 or negative limit lets no
    // low-stock item through.
    const int limit = c.request.query.queryItemValue(QStringLiteral("lowStockLimit")).toInt(&given);
    QSet<QString> skus;
    qint64 total = 0;
    QJsonArray low;
    for (const Quant& q : kQuants) {
      skus.insert(QLatin1String(q.product));
      total += q.quantity;
      // The four low records are 12, 5, 18 and 15, in table order. With lowStockLimit 2, only
      // SKU-3001 and SKU-3002 are listed; the sum and the SKU set still cover all eight records.
      if (q.quantity < kLowStockBelow && low.size() < (given ? limit : kDefaultLowStockLimit))
        low.append(QJsonObject{{"productCode", QLatin1String(q.product)},
                               {"locationId", QString::number(q.locationId)},
                               {"quantity", QString::number(q.quantity)}});
    }
    qint64 movements = 0;
    for (const QJsonValue& p : trendPoints())
      movements += p.toObject()["count"].toString().toLongLong();
    return FakeResponse::json(QJsonObject{
        {"warehouseCount", QString::number(store.all(QStringLiteral("warehouses")).size())},
        {"skuCount", QString::number(skus.size())},
        {"totalQuantity", QString::number(total)},
        {"movementCount", QString::number(movements)},
        {"lowStockItems", low}});
  });

  r.add("GET", "/app/v1/stock-quants:aging", [](FakeCall&) {
    QJsonArray rows;
    for (const Quant& q : kQuants) {
      QJsonObject row{{"skuCode", QLatin1String(q.product)},
                      {"quantity", QString::number(q.quantity)}};
      if (q.bucketDays >= 0) row.insert(QStringLiteral("bucketDays"), q.bucketDays);
      rows.append(row);
    }
    return FakeResponse::json(QJsonObject{{"rows", rows}});
  });

  r.add("GET", "/app/v1/stock-quants:movement-trend", [](FakeCall&) {
    return FakeResponse::json(QJsonObject{{"points", trendPoints()}});
  });

  r.add("GET", "/app/v1/stock-locations", [&store](FakeCall& c) {
    FakeSaid error;
    // Paging and its errors come from listPage; a refused query becomes 400 with listPage's
    // message.
    const auto page = store.listPage(QStringLiteral("stockLocations"), c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
}
