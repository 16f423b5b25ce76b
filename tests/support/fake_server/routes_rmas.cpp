/*
 * Serves the fake server's return (RMA) endpoints over the "rmas" collection of the shared
 * FakeStore: listing, look-up by number or id, receiving goods and settling their disposition. On
 * install, an empty store is first seeded with twenty-five returns and a few extra stock
 * locations. Receive and settle each work on a copy of the return's lines and check every posted
 * line against that copy. Only after all posted lines pass do they write the return back with one
 * store update and publish an event. Quantities travel as decimal strings; number and text convert
 * them on the way in and out.
 */
#include <QJsonArray>
#include <algorithm>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kRmas = QStringLiteral("rmas");
const QString kLocations = QStringLiteral("stockLocations");

// Reads a quantity or id whether it is stored as a JSON string or a number; a missing key or a
// non-numeric string gives 0, so an absent counter counts as zero in the arithmetic below.
qint64 number(const QJsonObject& record, const char* key) {
  const QJsonValue value = record.value(QLatin1String(key));
  return value.isString() ? value.toString().toLongLong() : value.toInteger();
}

QString text(qint64 value) {
  return QString::number(value);
}

// Rework and supplier-return counters always start at "0", and lotName is set only for a non-empty
// lot, so seeded lines without a lot have no such key at all.
QJsonObject line(qint64 id, const char* sku, qint64 expected, qint64 received = 0,
                 qint64 restocked = 0, qint64 scrapped = 0, const QString& lot = {}) {
  QJsonObject record{{"id", text(id)},
                     {"skuCode", QLatin1String(sku)},
                     {"expectedQty", text(expected)},
                     {"receivedQty", text(received)},
                     {"restockedQty", text(restocked)},
                     {"reworkedQty", "0"},
                     {"scrappedQty", text(scrapped)},
                     {"returnedQty", "0"}};
  if (!lot.isEmpty()) record.insert(QStringLiteral("lotName"), lot);
  return record;
}

// Twenty-five returns, so that the one page of twenty the client reads leaves some out: every
// status, with and without customer names, lines partly received and settled. They are added
// from the last number down, so the list (newest first) starts at RMA-…-001.
void seedRmas(FakeStore& store) {
  // Seven statuses cycle by i % 7, so RMA_APPROVED and RMA_RECEIVING appear twice as often as the
  // rest; i = 9 gives index 2, RMA_CLOSED.
  static const char* const kStatuses[] = {"RMA_APPROVED", "RMA_RECEIVING", "RMA_CLOSED",
                                          "RMA_DRAFT",    "RMA_CANCELLED", "RMA_APPROVED",
                                          "RMA_RECEIVING"};
  // Picked by i % 4: index 1 stores an empty customerName and index 3 (nullptr) leaves the key
  // out, so the client meets both an empty and a missing name.
  static const char* const kCustomers[] = {"张伟", "", "Acme Retail", nullptr};
  static const char* const kSkus[] = {"SKU-1001", "SKU-1002", "SKU-2001", "SKU-3001"};
  for (int i = 24; i >= 0; --i) {
    const QString status = QLatin1String(kStatuses[i % 7]);
    QJsonArray lines;
    // One to three lines by i % 3, plus one for the first two returns: i = 0 gets 2 lines, i = 1
    // gets 3, i = 2 gets 3, i = 3 gets 1.
    const int count = 1 + i % 3 + (i < 2 ? 1 : 0);
    for (int n = 0; n < count; ++n) {
      // Each return owns a block of ten line ids and has at most three lines, so ids never collide
      // across returns: i = 2, n = 1 gives 5021.
      const qint64 id = 5000 + i * 10 + n;
      // Expected quantities range from 2 to 10; for i = 2, n = 1, (6 + 5) % 9 = 2, so 4.
      const qint64 expected = 2 + (i * 3 + n * 5) % 9;
      const char* sku = kSkus[(i + n) % 4];
      const QString lot = n % 2 ? QStringLiteral("LOT-2026-%1").arg(i + 1) : QString();
      // Receiving returns leave every odd line one short and have one unit restocked on the first
      // line. Closed returns are fully received, with all but one unit restocked and one scrapped,
      // so their disposed total equals what was received. Other statuses have nothing received.
      if (status == QLatin1String("RMA_RECEIVING"))
        lines.append(line(id, sku, expected, expected - n % 2, n == 0 ? 1 : 0, 0, lot));
      else if (status == QLatin1String("RMA_CLOSED"))
        lines.append(line(id, sku, expected, expected, expected - 1, 1, lot));
      else
        lines.append(line(id, sku, expected, 0, 0, 0, lot));
    }
    // Numbers are zero-padded to three digits from i + 1, so i = 24 gives suffix 025; the
    // warehouse is WH-SZ when i % 5 == 4, and the partner code alternates by parity.
    QJsonObject rma{
        {"rmaNumber", QStringLiteral("RMA-20261215-%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
        {"warehouseCode", i % 5 == 4 ? QStringLiteral("WH-SZ") : QStringLiteral("WH-SH")},
        {"partnerCode", i % 2 ? QStringLiteral("CUST-NORTH-07") : QStringLiteral("客户-深圳-12")},
        {"status", status},
        {"lines", lines},
        {"tenantId", "1"}};
    if (const char* customer = kCustomers[i % 4])
      rma.insert(QStringLiteral("customerName"), QString::fromUtf8(customer));
    store.insert(kRmas, rma);
  }
}

// Locations that show which ones a return may be restocked to: one of the other warehouse, a
// deleted one and one without an id, beside the sample locations.
void seedLocations(FakeStore& store) {
  // Ids are given as strings, like those of the seeded records; the record without an id has no id
  // key at all.
  const QJsonArray extra{
      QJsonObject{
          {"id", "121"}, {"name", "SZ-R-01"}, {"code", "SZ-R-01"}, {"warehouseCode", "WH-SZ"}},
      QJsonObject{{"id", "122"},
                  {"name", "A-09-09 (停用)"},
                  {"code", "A-09-09"},
                  {"warehouseCode", "WH-SH"},
                  {"deletedAt", "2026-11-01T08:00:00Z"}},
      QJsonObject{{"name", "NO-ID"}, {"code", "NO-ID"}, {"warehouseCode", "WH-SH"}},
      QJsonObject{{"id", "123"},
                  {"name", "RETURNS-01"},
                  {"code", "RETURNS-01"},
                  {"warehouseCode", "WH-SH"}}};
  store.load(QJsonObject{{kLocations, extra}});
}

// An unknown return, said in both languages like every refusal of the server (the page shows
// the server's message as it is).
FakeResponse unknownReturn(const QString& number = {}) {
  return number.isEmpty()
             ? FakeResponse::notFound({QStringLiteral("退货单"), QStringLiteral("return")})
             : FakeResponse::notFound(
                   {QStringLiteral("退货单 ") + number, QStringLiteral("return ") + number});
}

FakeResponse wrongState(const QJsonObject& rma) {
  return FakeResponse::error(400, QStringLiteral("INVALID_STATE"),
                             {QStringLiteral("退货单 %1 当前状态为 %2，不能执行此操作")
                                  .arg(rma.value(QStringLiteral("rmaNumber")).toString(),
                                       rma.value(QStringLiteral("status")).toString()),
                              QStringLiteral("return %1 is %2: not possible now")
                                  .arg(rma.value(QStringLiteral("rmaNumber")).toString(),
                                       rma.value(QStringLiteral("status")).toString())});
}

// The lines of a posted body, or an answer for a body the server refuses.
std::optional<QJsonArray> postedLines(const FakeCall& c, FakeResponse* refusal) {
  // A missing or non-array lines value reads as an empty array and is refused the same way as an
  // empty one.
  const QJsonArray lines = c.request.jsonBody()->value(QStringLiteral("lines")).toArray();
  if (lines.isEmpty()) {
    *refusal = FakeResponse::badRequest(
        {QStringLiteral("明细不能为空"), QStringLiteral("lines must not be empty")});
    return std::nullopt;
  }
  return lines;
}

// Returns the index of the first line whose id equals the given number, or -1; ids go through
// number(), so a posted id sent as a string or as a JSON number matches the same line.
int indexOfLine(const QJsonArray& lines, qint64 id) {
  for (int i = 0; i < lines.size(); ++i)
    if (number(lines.at(i).toObject(), "id") == id) return i;
  return -1;
}

}  // namespace

// The handlers capture server and store by reference, so the server must outlive every use of its
// router.
void installRmaRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  // Seeding happens only while the rmas collection is empty, so records already in the store are
  // kept, and the extra locations are added only together with seeded returns.
  if (store.all(kRmas).isEmpty()) {
    seedRmas(store);
    seedLocations(store);
  }

  r.add("GET", "/app/v1/rmas", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(kRmas, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });

  r.add("GET", "/app/v1/rmas/by-number/{number}", [&store](FakeCall& c) {
    const auto found = store.findBy(kRmas, QStringLiteral("rmaNumber"), c.param("number"));
    return found ? FakeResponse::json(*found) : unknownReturn(c.param("number"));
  });

  r.add("GET", "/app/v1/rmas/{id}", [&store](FakeCall& c) {
    const auto id = c.idParam();
    // A missing or unparsable id and an unknown id end in the same not-found answer, without a
    // number in the message.
    const auto found = id ? store.find(kRmas, *id) : std::nullopt;
    return found ? FakeResponse::json(*found) : unknownReturn();
  });

  // Adds the received quantities; an approved return starts being received. A line receives at
  // most what it still expects: more is refused with 409, an amount beyond the amount limit with
  // 400, and nothing of the receipt is booked.
  r.add("POST", "/app/v1/rmas/{rmaId}/receive", [&server, &store](FakeCall& c) {
    const auto id = c.idParam(QStringLiteral("rmaId"));
    auto found = id ? store.find(kRmas, *id) : std::nullopt;
    if (!found) return unknownReturn();
    const QString status = found->value(QStringLiteral("status")).toString();
    // Only approved and receiving returns accept goods; a draft, closed or cancelled one gets
    // INVALID_STATE.
    if (status != QLatin1String("RMA_APPROVED") && status != QLatin1String("RMA_RECEIVING"))
      return wrongState(*found);
    FakeResponse refusal;
    const auto posted = postedLines(c, &refusal);
    if (!posted) return refusal;
    // Work on a copy of the lines: any early return below leaves the stored return untouched, so a
    // receipt whose third line is refused books nothing of the first two either.
    QJsonArray lines = found->value(QStringLiteral("lines")).toArray();
    for (const QJsonValue& value : *posted) {
      const QJsonObject p = value.toObject();
      // The amount check comes before the line look-up, so an out-of-range quantity is answered
      // with 400 AMOUNT_OUT_OF_RANGE even for a line id that does not exist.
      if (const FakeSaid beyond =
              amountRefusal(p.value(QStringLiteral("quantity")), QStringLiteral("quantity"));
          beyond)
        return FakeResponse::error(400, QStringLiteral("AMOUNT_OUT_OF_RANGE"), beyond);
      const int at = indexOfLine(lines, number(p, "rmaLineId"));
      const qint64 quantity = number(p, "quantity");
      // An unknown line id and a zero, negative or missing quantity are all refused alike.
      if (at < 0 || quantity <= 0)
        return FakeResponse::badRequest(
            {QStringLiteral("收货明细无效"), QStringLiteral("bad receive line")});
      QJsonObject target = lines.at(at).toObject();
      // What the line still expects: expected 5 with 3 received leaves 2, so posting 3 gives 409
      // QTY_EXCEEDED naming 2. A second posted entry for the same line sees the first entry's
      // amount already added.
      const qint64 remaining = number(target, "expectedQty") - number(target, "receivedQty");
      if (quantity > remaining)
        return FakeResponse::error(
            409, QStringLiteral("QTY_EXCEEDED"),
            {QStringLiteral("%1 收货数量 %2 超过剩余可收数量 %3")
                 .arg(target.value(QStringLiteral("skuCode")).toString())
                 .arg(quantity)
                 .arg(std::max<qint64>(remaining, 0)),
             QStringLiteral("receiving %1 is more than the %2 still expected")
                 .arg(quantity)
                 .arg(std::max<qint64>(remaining, 0))});
      target.insert(QStringLiteral("receivedQty"), text(number(target, "receivedQty") + quantity));
      // A posted line without qcStatus inserts an undefined value, which QJsonObject treats as
      // removing any earlier qcStatus from the line.
      target.insert(QStringLiteral("qcStatus"), p.value(QStringLiteral("qcStatus")));
      lines.replace(at, target);
    }
    found->insert(QStringLiteral("lines"), lines);
    // Receiving always leaves the return in RMA_RECEIVING, whether it was approved or already
    // receiving.
    found->insert(QStringLiteral("status"), QStringLiteral("RMA_RECEIVING"));
    store.update(kRmas, *found);
    // The answer's picking id is a fresh number from the store's counter; no picking record is
    // created here.
    const qint64 picking = store.nextId();
    server.publishEvent({{"type", "rma.received"}, {"rmaId", text(*id)}});
    return FakeResponse::json(QJsonObject{{"pickingId", text(picking)}});
  });

  // Books each line's disposition; a return whose received goods are all disposed of closes.
  // Restocked goods go to a location of the return's warehouse that is in use, as a putaway's do;
  // a line that cannot be booked refuses the whole settlement with its reason.
  r.add("POST", "/app/v1/rmas/{rmaId}:settle", [&server, &store](FakeCall& c) {
    const auto id = c.idParam(QStringLiteral("rmaId"));
    auto found = id ? store.find(kRmas, *id) : std::nullopt;
    if (!found) return unknownReturn();
    if (found->value(QStringLiteral("status")).toString() != QLatin1String("RMA_RECEIVING"))
      return wrongState(*found);
    FakeResponse refusal;
    const auto posted = postedLines(c, &refusal);
    if (!posted) return refusal;
    // Maps each accepted disposition to the line counter it adds to; any other disposition, or
    // none, maps to an empty key and the line is refused below.
    static const QHash<QString, QString> kBooked{{"DISPOSITION_RESTOCK", "restockedQty"},
                                                 {"DISPOSITION_REWORK", "reworkedQty"},
                                                 {"DISPOSITION_SCRAP", "scrappedQty"},
                                                 {"DISPOSITION_RETURN_SUPPLIER", "returnedQty"}};
    QJsonArray lines = found->value(QStringLiteral("lines")).toArray();
    QJsonArray pickings;
    for (const QJsonValue& value : *posted) {
      const QJsonObject p = value.toObject();
      const QString key = kBooked.value(p.value(QStringLiteral("disposition")).toString());
      if (const FakeSaid beyond =
              amountRefusal(p.value(QStringLiteral("quantity")), QStringLiteral("quantity"));
          beyond)
        return FakeResponse::error(400, QStringLiteral("AMOUNT_OUT_OF_RANGE"), beyond);
      const int at = indexOfLine(lines, number(p, "rmaLineId"));
      const qint64 quantity = number(p, "quantity");
      if (key.isEmpty() || at < 0 || quantity <= 0)
        return FakeResponse::badRequest(
            {QStringLiteral("处置明细无效"), QStringLiteral("bad settle line")});
      const bool restock = key == QLatin1String("restockedQty");
      // Restock lines must name a target location and other dispositions must not: a scrap line
      // with targetLocationId, or a restock line without one, both get 400.
      if (restock != p.contains(QStringLiteral("targetLocationId")))
        return FakeResponse::badRequest({QStringLiteral("上架明细需要目标库位"),
                                         QStringLiteral("restock lines need a target location")});
      if (restock) {
        // The location is judged against the return's own warehouse; a non-empty FakeSaid refuses
        // the whole settlement with 409 LOCATION_NOT_ALLOWED.
        const FakeSaid wrongPlace =
            locationRefusal(store, number(p, "targetLocationId"),
                            found->value(QStringLiteral("warehouseCode")).toString());
        if (wrongPlace)
          return FakeResponse::error(409, QStringLiteral("LOCATION_NOT_ALLOWED"), wrongPlace);
      }
      QJsonObject target = lines.at(at).toObject();
      // Units received but not yet disposed of: received 5, restocked 3 and scrapped 1 leave 1, so
      // settling 2 more gets 400 QTY_EXCEEDED. Because lines is updated in place, several posted
      // entries for one line draw on the same open amount.
      const qint64 open = number(target, "receivedQty") - number(target, "restockedQty") -
                          number(target, "reworkedQty") - number(target, "scrappedQty") -
                          number(target, "returnedQty");
      if (quantity > open)
        return FakeResponse::error(
            400, QStringLiteral("QTY_EXCEEDED"),
            {QStringLiteral("处置数量超过可处置数量"), QStringLiteral("more than received")});
      // Adds to the counter that key names, read with number(), so a line missing that counter
      // starts from 0.
      target.insert(key, text(number(target, key.toLatin1().constData()) + quantity));
      lines.replace(at, target);
      // Each accepted posted line yields its own picking id, in posted order.
      pickings.append(text(store.nextId()));
    }
    // A return closes only when every line is fully received and everything received is disposed
    // of; a line still expecting goods keeps the return receiving even if all its received units
    // are booked.
    bool allDone = true;
    for (const QJsonValue& value : lines) {
      const QJsonObject l = value.toObject();
      const qint64 disposed = number(l, "restockedQty") + number(l, "reworkedQty") +
                              number(l, "scrappedQty") + number(l, "returnedQty");
      if (number(l, "receivedQty") < number(l, "expectedQty") ||
          disposed < number(l, "receivedQty"))
        allDone = false;
    }
    found->insert(QStringLiteral("lines"), lines);
    // Otherwise the status stays RMA_RECEIVING; the updated lines are saved either way.
    if (allDone) found->insert(QStringLiteral("status"), QStringLiteral("RMA_CLOSED"));
    store.update(kRmas, *found);
    server.publishEvent({{"type", "rma.settled"}, {"rmaId", text(*id)}});
    return FakeResponse::json(QJsonObject{{"pickingIds", pickings}});
  });
}
