/*
 * Seeds a fake store with the workbench's data and serves routes that list warehouses, stock
 * quants and lots, and that freeze or unfreeze a quant. installWorkbenchRoutes seeds the store
 * once and then registers routes that hold the store by reference. stockShortfall and
 * applyValidatedStockMoves both go through stockChanges, which turns a picking's moves into summed
 * deltas per location and product. stockShortfall reports the first delta that would take stock
 * below zero. applyValidatedStockMoves adds the deltas through addStock without checking, so a
 * caller that must refuse negative stock calls stockShortfall first.
 */
#include <QJsonArray>
#include <QMap>

#include "support/fake_server/fake_wms_server.h"

// The inventory workbench's data: warehouses with their receiving locations (one has none),
// stock at those locations with lots (some frozen, expiring or expired), and the stock moves of
// validated stocktakes and transfers.
namespace {

// Collection names in the store; every seed, lookup and route below reaches its records through
// these.
const QString kWarehouses = QStringLiteral("warehouses");
const QString kLocations = QStringLiteral("stockLocations");
const QString kQuants = QStringLiteral("stockQuants");
const QString kLots = QStringLiteral("stockLots");
const QString kPickings = QStringLiteral("stockPickings");

// Receiving location ids. seedWarehouses attaches them to WH-SH and WH-SZ, and receivingOf hands
// them to stockChanges, which books adjustments there.
constexpr qint64 kShanghaiReceiving = 106;
constexpr qint64 kShenzhenReceiving = 201;

// Seeded records hold ids and quantities as strings (QString::number), but a number is read as
// well. A non-numeric string or an absent value reads as 0.
qint64 int64Of(const QJsonValue& v) {
  return v.isString() ? v.toString().toLongLong() : v.toInteger();
}

// A warehouse code the store does not have is skipped, so nothing is created for it. WH-BJ is
// loaded without receivingLocationId, so receivingOf gives nullopt for it and adjustments there
// change no stock.
void seedWarehouses(FakeStore& store) {
  const QList<QPair<QString, qint64>> receiving = {{QStringLiteral("WH-SH"), kShanghaiReceiving},
                                                   {QStringLiteral("WH-SZ"), kShenzhenReceiving}};
  for (const auto& [code, location] : receiving) {
    auto warehouse = store.findBy(kWarehouses, QStringLiteral("code"), code);
    if (!warehouse) continue;
    warehouse->insert(QStringLiteral("receivingLocationId"), QString::number(location));
    store.update(kWarehouses, *warehouse);
  }
  // Only location 201 is added here. stockShortfall names a location id the store lacks as
  // "#<id>".
  store.load(QJsonObject{
      {kLocations, QJsonArray{QJsonObject{{"id", QString::number(kShenzhenReceiving)},
                                          {"code", "RECV-SZ"},
                                          {"name", "RECV-SZ"},
                                          {"warehouseId", "12"},
                                          {"warehouseCode", "WH-SZ"}}}},
      // Not yet set up for receiving: the workbench finds no stock there.
      {kWarehouses,
       QJsonArray{QJsonObject{{"id", "13"}, {"code", "WH-BJ"}, {"name", "北京前置仓"}}}}});
}

// One seeded quant row; location is a location id, not a warehouse.
struct Stock {
  const char* product;
  qint64 location;
  qint64 quantity;
  bool frozen;
};

// Quants are seeded with availableQuantity equal to quantity and tenant "1".
void seedStock(FakeStore& store) {
  static const Stock kStock[] = {
      {"SKU-1001", kShanghaiReceiving, 120, false},
      {"SKU-1002", kShanghaiReceiving, 64, false},
      {"SKU-2001", kShanghaiReceiving, 40, true},
      {"SKU-2002", kShanghaiReceiving, 8, false},
      {"SKU-3001", kShanghaiReceiving, 12, false},
      {"SKU-3002", kShanghaiReceiving, 5, false},
      // A code differing only in case, and the same product at a storage location: neither is
      // the receiving stock of SKU-1001.
      {"sku-1001", kShanghaiReceiving, 7, false},
      {"SKU-1001", 101, 500, false},
      {"SKU-1001", kShenzhenReceiving, 30, false},
      {"SKU-2002", kShenzhenReceiving, 60, false},
      {"SKU-4002", kShenzhenReceiving, 15, true},
  };
  for (const Stock& s : kStock)
    store.insert(kQuants, QJsonObject{{"productCode", QLatin1String(s.product)},
                                      {"locationId", QString::number(s.location)},
                                      {"quantity", QString::number(s.quantity)},
                                      {"availableQuantity", QString::number(s.quantity)},
                                      {"frozen", s.frozen},
                                      {"tenantId", "1"}});
  // One seeded lot; absent fields are left out of the record rather than written as null.
  struct Lot {
    const char* sku;
    const char* name;
    const char* expiry;  // nullptr: none
    qint64 remaining;
    const char* status;  // nullptr: the server does not say
  };
  // Expiry appears both with and without a time part, and the last lot has neither expiry nor
  // status, so readers see both formats and the absent case.
  static const Lot kLotsSeed[] = {
      {"SKU-1001", "LOT-2610-A", "2027-10-31T00:00:00Z", 80, "LOT_NORMAL"},
      {"SKU-1001", "LOT-2612-B", "2027-01-05T00:00:00Z", 40, "LOT_EXPIRING"},
      {"SKU-1001", "LOT-2511-OLD", "2026-11-30T00:00:00Z", 0, "LOT_EXPIRED"},
      {"SKU-2001", "批次-音箱-01", "2028-06-30", 40, "LOT_NORMAL"},
      {"SKU-3001", "LOT-MUG", nullptr, 12, nullptr},
  };
  for (const Lot& l : kLotsSeed) {
    QJsonObject lot{{"skuCode", QLatin1String(l.sku)},
                    {"name", QString::fromUtf8(l.name)},
                    {"remainingQuantity", QString::number(l.remaining)},
                    {"tenantId", "1"}};
    // Omitted, not null: a reader finds no key at all.
    if (l.expiry) lot.insert(QStringLiteral("expiryDate"), QLatin1String(l.expiry));
    if (l.status) lot.insert(QStringLiteral("lotStatus"), QLatin1String(l.status));
    store.insert(kLots, lot);
  }
  // Recent pickings of the types the outbound sample lacks.
  store.insert(kPickings,
               QJsonObject{{"pickingNumber", "INT-20261213-001"},
                           {"pickingType", "INTERNAL"},
                           {"derivedState", "DONE"},
                           {"moves", QJsonArray{QJsonObject{{"productCode", "SKU-1002"},
                                                            {"plannedQuantity", "4"},
                                                            {"state", "DONE"}}}}},
               true);
  // As an adjustment from WH-SH, its move of -1 becomes -1 on SKU-3001 at location 106 in
  // stockChanges.
  store.insert(kPickings,
               QJsonObject{{"pickingNumber", "ADJ-20261213-001"},
                           {"pickingType", "INVENTORY_ADJUSTMENT"},
                           {"derivedState", "CONFIRMED"},
                           {"fromWarehouseCode", "WH-SH"},
                           {"moves", QJsonArray{QJsonObject{{"productCode", "SKU-3001"},
                                                            {"plannedQuantity", "-1"},
                                                            {"state", "CONFIRMED"}}}}},
               true);
  // And some of this morning's, so that the workbench's recent movements show both types before
  // anything is posted. They are history: the stock above already holds their effect.
  const auto recent = [&store](const char* number, const char* type, const char* state,
                               QJsonObject move, const char* warehouse) {
    // The move's state is set to the picking's derivedState, so a cancelled picking also has a
    // cancelled move.
    move.insert(QStringLiteral("state"), QLatin1String(state));
    QJsonObject picking{{"pickingNumber", QLatin1String(number)},
                        {"pickingType", QLatin1String(type)},
                        {"derivedState", QLatin1String(state)},
                        {"moves", QJsonArray{move}}};
    // Only adjustments need fromWarehouseCode; stockChanges reads an internal move's locations
    // from the move itself.
    if (warehouse) picking.insert(QStringLiteral("fromWarehouseCode"), QLatin1String(warehouse));
    store.insert(kPickings, picking);
  };
  // Through stockChanges this reads as SKU-2002 -20 at 106 and +20 at 201.
  recent("INT-20261215-001", "INTERNAL", "DONE",
         {{"productCode", "SKU-2002"},
          {"plannedQuantity", "20"},
          {"sourceLocationId", QString::number(kShanghaiReceiving)},
          {"destinationLocationId", QString::number(kShenzhenReceiving)}},
         nullptr);
  recent("ADJ-20261215-001", "INVENTORY_ADJUSTMENT", "DONE",
         {{"productCode", "SKU-3002"}, {"plannedQuantity", "-1"}}, "WH-SH");
  recent("ADJ-20261215-002", "INVENTORY_ADJUSTMENT", "CANCELLED",
         {{"productCode", "SKU-4002"}, {"plannedQuantity", "3"}}, "WH-SZ");
}

// nullopt when no warehouse has the code, or when it has no receivingLocationId (WH-BJ).
std::optional<qint64> receivingOf(const FakeStore& store, const QString& warehouseCode) {
  const auto warehouse = store.findBy(kWarehouses, QStringLiteral("code"), warehouseCode);
  if (!warehouse || !warehouse->contains(QStringLiteral("receivingLocationId")))
    return std::nullopt;
  return int64Of(warehouse->value(QStringLiteral("receivingLocationId")));
}

// The product's stock at the location; 0 when there is no record.
qint64 stockAt(const FakeStore& store, qint64 location, const QString& product) {
  // The first match wins. The product code is compared exactly, so "sku-1001" and SKU-1001 at 106
  // are separate records.
  for (const QJsonValue& v : store.all(kQuants)) {
    const QJsonObject quant = v.toObject();
    if (int64Of(quant.value(QStringLiteral("locationId"))) == location &&
        quant.value(QStringLiteral("productCode")).toString() == product)
      return int64Of(quant.value(QStringLiteral("quantity")));
  }
  return 0;
}

// What a stocktake or transfer changes: the stock of each product at each location it touches,
// in the order of location and product, so that records it makes come in a fixed order.
QMap<QPair<qint64, QString>, qint64> stockChanges(const FakeStore& store,
                                                  const QJsonObject& picking) {
  // Keyed by (location, product), so iteration runs in location order and then product order, and
  // moves on the same key add up: two adjustments of -1 and -2 give -3.
  QMap<QPair<qint64, QString>, qint64> changes;
  const QString type = picking.value(QStringLiteral("pickingType")).toString();
  for (const QJsonValue& m : picking.value(QStringLiteral("moves")).toArray()) {
    const QJsonObject move = m.toObject();
    const QString product = move.value(QStringLiteral("productCode")).toString();
    const qint64 planned = int64Of(move.value(QStringLiteral("plannedQuantity")));
    // An adjustment books its planned quantity, signed, at the receiving location of
    // fromWarehouseCode. It is dropped when that warehouse has none. Picking types other than
    // these two change nothing.
    if (type == QLatin1String("INVENTORY_ADJUSTMENT")) {
      const auto location =
          receivingOf(store, picking.value(QStringLiteral("fromWarehouseCode")).toString());
      if (location) changes[{*location, product}] += planned;
    } else if (type == QLatin1String("INTERNAL")) {
      // Planned 20 gives -20 at the source and +20 at the destination. A missing location id reads
      // as 0.
      changes[{int64Of(move.value(QStringLiteral("sourceLocationId"))), product}] -= planned;
      changes[{int64Of(move.value(QStringLiteral("destinationLocationId"))), product}] += planned;
    }
  }
  return changes;
}

// Adds `delta` to the product's stock at the location, making the record when there is none.
void addStock(FakeStore& store, qint64 location, const QString& product, qint64 delta) {
  // Only the first matching quant is changed. availableQuantity is set to the new quantity, so any
  // gap between the two is lost.
  for (const QJsonValue& v : store.all(kQuants)) {
    QJsonObject quant = v.toObject();
    if (int64Of(quant.value(QStringLiteral("locationId"))) != location ||
        quant.value(QStringLiteral("productCode")).toString() != product)
      continue;
    const qint64 now = int64Of(quant.value(QStringLiteral("quantity"))) + delta;
    quant.insert(QStringLiteral("quantity"), QString::number(now));
    quant.insert(QStringLiteral("availableQuantity"), QString::number(now));
    store.update(kQuants, quant);
    return;
  }
  // With no record, the delta becomes the quantity, even a negative one, in an unfrozen quant.
  store.insert(kQuants, QJsonObject{{"productCode", product},
                                    {"locationId", QString::number(location)},
                                    {"quantity", QString::number(delta)},
                                    {"availableQuantity", QString::number(delta)},
                                    {"frozen", false},
                                    {"tenantId", "1"}});
}

// A missing or unknown id answers 404 with a message in both languages. Otherwise the flag is
// stored and an empty JSON object is returned.
FakeResponse setFrozen(FakeStore& store, FakeCall& c, bool frozen) {
  const auto id = c.idParam();
  auto quant = id ? store.find(kQuants, *id) : std::nullopt;
  if (!quant)
    return FakeResponse::notFound({QStringLiteral("库存记录"), QStringLiteral("stock quant")});
  quant->insert(QStringLiteral("frozen"), frozen);
  store.update(kQuants, *quant);
  return FakeResponse::json({});
}

}  // namespace

// The deltas are checked against stock before any of them is applied, in map order. For example,
// SKU-3002 at 106 holds 5, so a delta of -6 gives -1 and the message reads "stock of SKU-3002 at
// #106 is 5, cannot take 6", unless the store names 106. With no shortfall the result is empty.
FakeSaid stockShortfall(const FakeStore& store, const QJsonObject& picking) {
  const auto changes = stockChanges(store, picking);
  for (auto it = changes.begin(); it != changes.end(); ++it) {
    const auto& [location, product] = it.key();
    const qint64 onHand = stockAt(store, location, product);
    if (onHand + it.value() >= 0) continue;
    // The location's code names it when the store has the location; otherwise "#" followed by the
    // id.
    const auto where = store.find(kLocations, location);
    const QString name = where ? where->value(QStringLiteral("code")).toString()
                               : QStringLiteral("#%1").arg(location);
    return {QStringLiteral("%1 在 %2 的库存为 %3，不能减少 %4")
                .arg(product, name)
                .arg(onHand)
                .arg(-it.value()),
            QStringLiteral("stock of %1 at %2 is %3, cannot take %4")
                .arg(product, name)
                .arg(onHand)
                .arg(-it.value())};
  }
  return {};
}

// Applies the same summed deltas that stockShortfall checks, in the same order, so the quants it
// creates come in a fixed order.
void applyValidatedStockMoves(FakeStore& store, const QJsonObject& picking) {
  const auto changes = stockChanges(store, picking);
  for (auto it = changes.begin(); it != changes.end(); ++it)
    addStock(store, it.key().first, it.key().second, it.value());
}

// Seeds before registering, so the first request already sees the seeded data. The lambdas keep a
// reference to the server's store.
void installWorkbenchRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  seedWarehouses(store);
  seedStock(store);

  // In the order they were set up (Shanghai first), as a warehouse master list reads.
  r.add("GET", "/app/v1/warehouses", [&store](FakeCall& c) {
    // Pages the whole warehouse list with the request's query; unlike the quant and lot routes,
    // this path has no bad-request answer.
    return FakeResponse::json(FakeStore::page(store.all(kWarehouses), c.request.query));
  });
  r.add("GET", "/app/v1/stock-quants", [&store](FakeCall& c) {
    FakeSaid error;
    // listPage fills error and returns nothing when the query is rejected; that error becomes a
    // 400.
    const auto page = store.listPage(kQuants, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
  r.add("POST", "/app/v1/stock-quants/{id}:freeze",
        [&store](FakeCall& c) { return setFrozen(store, c, true); });
  r.add("POST", "/app/v1/stock-quants/{id}:unfreeze",
        [&store](FakeCall& c) { return setFrozen(store, c, false); });
  r.add("GET", "/app/v1/stock-lots", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(kLots, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
}
