/*
 * Seeds the fake store with packaging consumables and registers a paged list route and an adjust
 * route that changes one consumable's stock. The adjust route checks, in a fixed order, the amount
 * limit, a nonzero delta, a reason, that the consumable is enabled and that the stock on hand
 * suffices. It writes nothing until all pass, then updates the consumable and records the change
 * as a separate adjustment.
 */
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

// Collection names in the fake store. Adjustments are only written here, never read.
const QString kConsumables = QStringLiteral("consumables");
const QString kAdjustments = QStringLiteral("consumableAdjustments");

// Every item belongs to the first warehouse with a unit cost of 120 cents. Quantities are stored
// as decimal text, and enable defaults to true.
QJsonObject consumable(const char* id, const QString& code, const QString& name, const char* unit,
                       qint64 quantity, qint64 safety, bool enable = true) {
  return {{"id", QLatin1String(id)},
          {"code", code},
          {"name", name},
          {"warehouseCode", QStringLiteral("WH-SH")},
          {"unit", QLatin1String(unit)},
          {"quantity", QString::number(quantity)},
          {"safetyStock", QString::number(safety)},
          {"enable", enable},
          {"unitCostCents", QStringLiteral("120")},
          {"tenantId", QStringLiteral("1")}};
}

// Packaging stock: Chinese and English names, several under their safety stock, one disabled
// and one without a safety stock.
QJsonArray sampleConsumables() {
  // 4002 and 4004 sit below their safety stock, 4003 sits exactly at it, and 4008 has a safety
  // stock of 0.
  return {
      consumable("4001", "CB-S", QStringLiteral("纸箱 小号 30x20x15"), "PCS", 420, 200),
      consumable("4002", "CB-M", QStringLiteral("纸箱 中号 40x30x30"), "PCS", 85, 150),
      consumable("4003", "CB-L", QStringLiteral("Carton box large 60x40x40"), "PCS", 60, 60),
      consumable("4004", "TAPE-48", QStringLiteral("封箱胶带 48mm"), "ROLL", 12, 30),
      consumable("4005", "FILM-500", QStringLiteral("Stretch film 500mm"), "ROLL", 36, 10),
      consumable("4006", "BUBBLE-1M", QStringLiteral("气泡膜 1m 宽"), "M", 250, 100),
      consumable("4007", "LABEL-A6", QStringLiteral("Shipping label A6"), "PCS", 3, 500),
      consumable("4008", "FILL-PAPER", QStringLiteral("填充纸"), "KG", 18, 0),
      consumable("4009", "BAG-PE-L", QStringLiteral("PE 快递袋 大号"), "PCS", 900, 300),
      consumable("4010", "FOAM-OLD", QStringLiteral("Foam corner (discontinued)"), "PCS", 40, 20,
                 false),
  };
}

// A whole number sent as decimal text (or as a JSON number).
std::optional<qint64> integerOf(const QJsonValue& v) {
  bool ok = false;
  const qint64 n = v.isString() ? v.toString().toLongLong(&ok) : v.toInteger();
  // Any JSON number counts as parsed, so 2.5 yields toInteger's 0 and is then refused as a zero
  // delta. Bools, null and missing values give nullopt.
  if (v.isDouble()) ok = true;
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace

void installConsumableRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  // Seeded only into an empty collection, so installing again adds no duplicates.
  if (store.all(kConsumables).isEmpty()) store.load({{kConsumables, sampleConsumables()}});

  r.add("GET", "/app/v1/consumables", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(kConsumables, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });

  // Stock in (positive delta) or issue (negative); a delta beyond the amount limit, a disabled
  // consumable, a missing reason and an issue beyond the stock on hand are refused with a message
  // the client shows.
  r.add("POST", "/app/v1/consumables/{id}:adjust", [&store](FakeCall& c) {
    const auto id = c.idParam();
    auto found = id ? store.find(kConsumables, *id) : std::nullopt;
    if (!found)
      return FakeResponse::notFound({QStringLiteral("耗材"), QStringLiteral("consumable")});
    const QJsonObject body = c.request.jsonBody().value_or(QJsonObject());
    // Checked first, so an out-of-range delta gets 400 AMOUNT_OUT_OF_RANGE before any other check.
    if (const FakeSaid beyond = amountRefusal(body.value(QStringLiteral("delta")), "delta"); beyond)
      return FakeResponse::error(400, QStringLiteral("AMOUNT_OUT_OF_RANGE"), beyond);
    const auto delta = integerOf(body.value(QStringLiteral("delta")));
    const QString reason = body.value(QStringLiteral("reason")).toString().trimmed();
    const QString code = found->value(QStringLiteral("code")).toString();
    // A missing, unparsable or zero delta is refused with 400.
    if (!delta || *delta == 0)
      return FakeResponse::badRequest(
          {QStringLiteral("调整数量不能为 0"), QStringLiteral("delta must not be 0")});
    // The reason was trimmed, so one made only of spaces counts as missing.
    if (reason.isEmpty())
      return FakeResponse::badRequest(
          {QStringLiteral("请填写原因"), QStringLiteral("reason is required")});
    // A consumable without an enable field counts as enabled.
    if (!found->value(QStringLiteral("enable")).toBool(true)) {
      return FakeResponse::error(400, QStringLiteral("CONSUMABLE_DISABLED"),
                                 {QStringLiteral("耗材 %1 已停用").arg(code),
                                  QStringLiteral("consumable %1 is disabled").arg(code)});
    }
    // Unparsable stored stock counts as 0.
    const qint64 onHand = integerOf(found->value(QStringLiteral("quantity"))).value_or(0);
    // With 12 on hand, a delta of -15 is refused while -12 is accepted and leaves 0.
    if (onHand + *delta < 0) {
      return FakeResponse::error(
          400, QStringLiteral("INSUFFICIENT_STOCK"),
          {QStringLiteral("库存不足：%1 现有 %2").arg(code).arg(onHand),
           QStringLiteral("not enough stock: %1 has %2").arg(code).arg(onHand)});
    }
    found->insert(QStringLiteral("quantity"), QString::number(onHand + *delta));
    found->insert(QStringLiteral("updatedBy"), QString::number(c.userId));
    store.update(kConsumables, *found);
    // Recorded only after the stock update. The delta is kept as sent, so issues appear as
    // negative numbers.
    QJsonObject adjustment{{"consumableId", QString::number(*id)},
                           {"delta", QString::number(*delta)},
                           {"reason", reason},
                           {"createdBy", QString::number(c.userId)}};
    // referenceNo is copied exactly as sent, and only when the body contains it.
    if (body.contains(QStringLiteral("referenceNo")))
      adjustment.insert(QStringLiteral("referenceNo"), body.value(QStringLiteral("referenceNo")));
    store.insert(kAdjustments, adjustment);
    return FakeResponse::json({});
  });
}
