/*
 * Serves loading lists, each holding lines that point at packed outgoing pickings, and moves a
 * list through its statuses. On install, four sample lists and five packed pickings are seeded
 * independently of each other. Creating or extending a list turns picking ids into new lines
 * through linesFor. Status changes go through changeStatus: LOADING to LOADED to HANDOVER, and
 * cancelling is allowed from LOADING or LOADED.
 */
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kLists = QStringLiteral("loadingLists");
const QString kPickings = QStringLiteral("stockPickings");

// A packed picking with its moves, as every picking the server lists has: one or two products of
// the sample catalogue.
QJsonObject packedPicking(const char* id, const char* number, const char* warehouse,
                          const char* partner) {
  static const char* const kProducts[] = {"SKU-1001", "SKU-1002", "SKU-2001", "SKU-3001"};
  // A non-numeric id gives 0, which then drives the move count and product choice.
  const qint64 pickingId = QByteArray(id).toLongLong();
  QJsonArray moves;
  // Odd ids get two moves, even ids one. For 3201, move 32010 gets SKU-1002 with quantity 3 and
  // move 32011 gets SKU-2001 with quantity 4. For 3202, there is one move, 32020, with SKU-2001
  // and quantity 4.
  for (int m = 0; m < 1 + int(pickingId % 2); ++m) {
    moves.append(QJsonObject{{"id", QString::number(pickingId * 10 + m)},
                             {"pickingId", QLatin1String(id)},
                             {"productCode", QLatin1String(kProducts[(pickingId + m) % 4])},
                             {"plannedQuantity", QString::number(2 + (pickingId + m) % 5)},
                             {"state", QStringLiteral("PACKED")},
                             {"tenantId", QStringLiteral("1")}});
  }
  return {{"id", QLatin1String(id)},
          {"pickingNumber", QLatin1String(number)},
          {"pickingType", QStringLiteral("OUTGOING")},
          {"derivedState", QStringLiteral("PACKED")},
          {"fromWarehouseCode", QLatin1String(warehouse)},
          {"partnerCode", QLatin1String(partner)},
          {"moves", moves},
          {"tenantId", QStringLiteral("1")}};
}

// Packed outgoing pickings of two warehouses, ready to be scanned onto a list.
QJsonArray samplePickings() {
  return {packedPicking("3201", "OUT-20261215-101", "WH-SH", "CUST-01"),
          packedPicking("3202", "OUT-20261215-102", "WH-SH", "CUST-02"),
          packedPicking("3203", "OUT-20261215-103", "WH-SH", "CUST-03"),
          packedPicking("3211", "OUT-20261215-201", "WH-BJ", "CUST-04"),
          packedPicking("3212", "OUT-20261215-202", "WH-BJ", "CUST-05")};
}

QJsonObject line(const char* id, const char* pickingId, const char* number, const char* partner,
                 int boxes) {
  return {{"id", QLatin1String(id)},
          {"pickingId", QLatin1String(pickingId)},
          {"pickingNumber", QLatin1String(number)},
          {"partnerCode", QLatin1String(partner)},
          {"boxCount", boxes}};
}

// Leaving handoverTo empty produces a list with no handover fields; vehicle and driver are read as
// UTF-8.
QJsonObject list(const char* id, const char* number, const char* status, QJsonArray lines,
                 const char* vehicle, const char* driver, const char* handoverTo = "") {
  QJsonObject record{{"id", QLatin1String(id)},
                     {"loadingNumber", QLatin1String(number)},
                     {"warehouseCode", QStringLiteral("WH-SH")},
                     {"vehicleNo", QString::fromUtf8(vehicle)},
                     {"carrierCode", QStringLiteral("SF")},
                     {"driverName", QString::fromUtf8(driver)},
                     {"driverPhone", QStringLiteral("13800001111")},
                     {"status", QLatin1String(status)},
                     {"lines", lines},
                     {"tenantId", QStringLiteral("1")},
                     {"createdAt", QStringLiteral("2026-12-14T08:00:00Z")}};
  // Tests only the first character, so any non-empty name adds both handover fields.
  if (*handoverTo) {
    record.insert("handoverTo", QString::fromUtf8(handoverTo));
    record.insert("handoverAt", QStringLiteral("2026-12-14T16:30:00Z"));
  }
  return record;
}

// One list in each status.
QJsonArray sampleLists() {
  return {
      list("3301", "LD-20261214-001", "LOADING",
           {line("3311", "3006", "OUT-20261214-006", "CUST-03", 2)}, "沪A·12345", "张伟"),
      list("3302", "LD-20261214-002", "LOADED",
           {line("3312", "3901", "OUT-20261213-011", "CUST-01", 4),
            line("3313", "3902", "OUT-20261213-012", "CUST-02", 1)},
           "沪B·66881", "Li Na"),
      list("3303", "LD-20261213-003", "HANDOVER",
           {line("3314", "3903", "OUT-20261212-021", "CUST-03", 6)}, "沪C·20077", "王芳", "赵磊"),
      list("3304", "LD-20261212-004", "CANCELLED", {}, "", ""),
  };
}

// Lines for the given picking ids; a picking unknown to the store is refused.
std::optional<QJsonArray> linesFor(FakeStore& store, const QJsonArray& ids) {
  QJsonArray lines;
  for (const QJsonValue& v : ids) {
    const auto picking = store.find(kPickings, v.toString().toLongLong());
    if (!picking) return std::nullopt;
    const QString pickingId = picking->value("id").toString();
    lines.append(QJsonObject{{"id", QString::number(store.nextId())},
                             {"pickingId", pickingId},
                             {"pickingNumber", picking->value("pickingNumber")},
                             {"partnerCode", picking->value("partnerCode")},
                             {"boxCount", 1 + int(pickingId.toLongLong() % 3)}});
  }
  return lines;
}

// Replaces `from` states by `to` on the list of the call, or refuses the change.
FakeResponse changeStatus(FakeStore& store, FakeCall& c, const QStringList& from, const char* to,
                          const std::function<void(QJsonObject&)>& more = {}) {
  const auto id = c.idParam();
  auto found = id ? store.find(kLists, *id) : std::nullopt;
  if (!found)
    return FakeResponse::notFound({QStringLiteral("装车单"), QStringLiteral("loading list")});
  if (!from.contains(found->value("status").toString()))
    return FakeResponse::error(400, QStringLiteral("LOADING_STATUS"),
                               {QStringLiteral("装车单状态不允许此操作"),
                                QStringLiteral("the loading list's status does not allow this")});
  found->insert("status", QLatin1String(to));
  if (more) more(*found);
  store.update(kLists, *found);
  return FakeResponse::json({});
}

}  // namespace

void installLoadingRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  // The two seeds are checked separately: lists only if none exist, pickings unless picking
  // OUT-20261215-101 is already there.
  if (store.all(kLists).isEmpty()) store.load({{kLists, sampleLists()}});
  if (!store.findBy(kPickings, "pickingNumber", "OUT-20261215-101"))
    store.load({{kPickings, samplePickings()}});

  r.add("GET", "/app/v1/loading-lists", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(kLists, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
  r.add("GET", "/app/v1/loading-lists/{id}", [&store](FakeCall& c) {
    const auto id = c.idParam();
    const auto found = id ? store.find(kLists, *id) : std::nullopt;
    return found
               ? FakeResponse::json(*found)
               : FakeResponse::notFound({QStringLiteral("装车单"), QStringLiteral("loading list")});
  });
  // Other body fields such as vehicle or driver are stored as sent. pickingIds is swapped for
  // lines, and status and tenant are forced. An empty or unknown id list is refused.
  r.add("POST", "/app/v1/loading-lists", [&store](FakeCall& c) {
    QJsonObject body = c.request.jsonBody().value_or(QJsonObject());
    const auto lines = linesFor(store, body.value("pickingIds").toArray());
    if (!lines || lines->isEmpty())
      return FakeResponse::badRequest(
          {QStringLiteral("出库单不存在"), QStringLiteral("pickingIds must name known pickings")});
    body.remove("pickingIds");
    body.insert("lines", *lines);
    body.insert("status", QStringLiteral("LOADING"));
    body.insert("tenantId", QStringLiteral("1"));
    QJsonObject created = store.insert(kLists, body);
    // The number comes from the id the store assigned on insert, which is why a second update is
    // needed; for example, id 3400 becomes "LD-3400".
    created.insert("loadingNumber", QStringLiteral("LD-") + created.value("id").toString());
    store.update(kLists, created);
    // Wrapped under loadingList, unlike add-lines and remove-line, which return the bare list.
    return FakeResponse::json({{"loadingList", created}});
  });
  // The list's status is not checked here. One unknown picking refuses the whole batch with
  // nothing added, while an empty id list returns the list unchanged.
  r.add("POST", "/app/v1/loading-lists/{id}:add-lines", [&store](FakeCall& c) {
    const auto id = c.idParam();
    auto found = id ? store.find(kLists, *id) : std::nullopt;
    if (!found)
      return FakeResponse::notFound({QStringLiteral("装车单"), QStringLiteral("loading list")});
    const QJsonObject body = c.request.jsonBody().value_or(QJsonObject());
    const auto added = linesFor(store, body.value("pickingIds").toArray());
    if (!added)
      return FakeResponse::badRequest(
          {QStringLiteral("出库单不存在"), QStringLiteral("unknown picking")});
    QJsonArray lines = found->value("lines").toArray();
    for (const QJsonValue& v : *added) lines.append(v);
    found->insert("lines", lines);
    store.update(kLists, *found);
    return FakeResponse::json(*found);
  });
  r.add("POST", "/app/v1/loading-lists/{id}:remove-line", [&store](FakeCall& c) {
    const auto id = c.idParam();
    auto found = id ? store.find(kLists, *id) : std::nullopt;
    if (!found)
      return FakeResponse::notFound({QStringLiteral("装车单"), QStringLiteral("loading list")});
    // toVariant turns a numeric or string lineId into the same text. A missing or unmatched id
    // leaves the lines as they were and still answers 200.
    const QString lineId =
        c.request.jsonBody().value_or(QJsonObject()).value("lineId").toVariant().toString();
    QJsonArray lines;
    for (const QJsonValue& v : found->value("lines").toArray())
      if (v.toObject().value("id").toString() != lineId) lines.append(v);
    found->insert("lines", lines);
    store.update(kLists, *found);
    return FakeResponse::json(*found);
  });
  r.add("POST", "/app/v1/loading-lists/{id}:mark-loaded",
        [&store](FakeCall& c) { return changeStatus(store, c, {"LOADING"}, "LOADED"); });
  r.add("POST", "/app/v1/loading-lists/{id}:handover", [&store](FakeCall& c) {
    const QJsonObject body = c.request.jsonBody().value_or(QJsonObject());
    // Checked before the list is looked up, so a blank name on an unknown list gets 400, not 404.
    // Whitespace-only names count as blank.
    const QString to = body.value("handoverTo").toString().trimmed();
    if (to.isEmpty())
      return FakeResponse::badRequest(
          {QStringLiteral("请填写交接人"), QStringLiteral("handoverTo is required")});
    // The by-reference capture holds because changeStatus calls more before it returns. A missing
    // remark is stored as an empty string.
    return changeStatus(store, c, {"LOADED"}, "HANDOVER", [&](QJsonObject& list) {
      list.insert("handoverTo", to);
      list.insert("handoverAt", FakeStore::now());
      list.insert("remark", body.value("remark").toString());
    });
  });
  r.add("POST", "/app/v1/loading-lists/{id}:cancel", [&store](FakeCall& c) {
    // HANDOVER and CANCELLED lists cannot be cancelled.
    return changeStatus(store, c, {"LOADING", "LOADED"}, "CANCELLED");
  });
}
