/*
 * Seeds the fake store with advance shipping notices, arrival matches derived from them and extra
 * stock locations, then registers routes that list, look up, receive, put away and confirm
 * declared names on notices. Receive and putaway copy the notice's lines, check and change every
 * body entry against that copy, and write the notice back only after every entry has passed, so a
 * refused request leaves the store as it was. Per-line QC counts live in their own collection
 * keyed by line id. tallyOf reads them, or falls back to the line's single qcStatus, and
 * statusAfter uses them to decide whether a notice is completed.
 */
#include <QJsonArray>
#include <algorithm>

#include "support/fake_server/fake_wms_server.h"

namespace {

// Collection names in the fake store. installAsnRoutes seeds each of them only when it holds no
// data yet.
const QString kAsns = QStringLiteral("asns");
const QString kMatches = QStringLiteral("arrivalMatches");
const QString kLocations = QStringLiteral("stockLocations");
const QString kProducts = QStringLiteral("products");
// What a line's received pieces were judged, which the line itself holds only as one QC status:
// {"asnLineId", "passed", "failed", "pending"}. A line without a record is judged by its status.
const QString kQcTallies = QStringLiteral("asnLineQc");

// Indexed by notice()'s warehouse argument, which sampleAsns passes as 0 for the first two notices
// and i % 2 for the rest.
const char* const kWarehouses[] = {"WH-SH", "WH-SZ"};
// Picked by id % 4 in notice(), so the partner rotates with the notice id; id 5001 takes index 1.
const char* const kPartners[] = {"SUP-ACME", "供应商-杭州-03", "SUP-NORTHWIND", "供应商-宁波-11"};
// SKU-2001 is the serial-tracked speaker: receipts of it come with serial numbers.
const char* const kSkus[] = {"SKU-2001", "SKU-1001", "SKU-3001", "SKU-2002",
                             "SKU-4001", "SKU-3002", "SKU-4002", "SKU-1002"};

// Ids and quantities are stored as decimal text, and wholeOf and qty read them back.
QString text(qint64 n) {
  return QString::number(n);
}

// A whole number as the client sends it: decimal text, or a JSON number.
std::optional<qint64> wholeOf(const QJsonValue& value) {
  if (value.isString()) {
    bool ok = false;
    const qint64 n = value.toString().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
  }
  // A JSON number that is fractional or out of qint64 range comes back as toInteger's default 0,
  // not nullopt. Bools, null and missing values fall through to nullopt.
  if (value.isDouble()) return value.toInteger();
  return std::nullopt;
}

// A missing or unparsable quantity reads as 0, so callers cannot tell an absent value from zero.
qint64 qty(const QJsonObject& line, const char* key) {
  return wholeOf(line.value(QLatin1String(key))).value_or(0);
}

// A null qc leaves qcStatus out. tallyOf then counts the whole received quantity as pending.
QJsonObject asnLine(qint64 id, qint64 asnId, const char* sku, qint64 expected, qint64 received,
                    qint64 putaway, const char* qc) {
  QJsonObject line{{"id", text(id)},
                   {"asnId", text(asnId)},
                   {"skuCode", QLatin1String(sku)},
                   {"expectedQty", text(expected)},
                   {"receivedQty", text(received)},
                   {"putawayQty", text(putaway)},
                   {"declareConfirmStatus", QStringLiteral("DECLARE_UNCONFIRMED")}};
  if (qc) line.insert(QStringLiteral("qcStatus"), QLatin1String(qc));
  return line;
}

// The dock is id % 3 + 1 (id 5002 gives DOCK-2). The day is zero-padded to two digits, so 5
// becomes 05.
QJsonObject notice(qint64 id, const QString& number, int warehouse, const QString& status, int day,
                   QJsonArray lines) {
  return {{"id", text(id)},
          {"asnNumber", number},
          {"warehouseCode", QLatin1String(kWarehouses[warehouse])},
          {"partnerCode", QString::fromUtf8(kPartners[id % 4])},
          {"status", status},
          {"expectedDate", QStringLiteral("2026-12-%1").arg(day, 2, 10, QLatin1Char('0'))},
          {"dockCode", QStringLiteral("DOCK-%1").arg(id % 3 + 1)},
          {"tenantId", QStringLiteral("1")},
          {"lines", lines}};
}

// Forty notices over both warehouses in every status. The first two are the speaker deliveries
// the serial records come from. Numbers share their date part and their running number, so a
// scan of "1214" or "-01" finds several by the fallback search. Receiving notices hold lines
// partly received, QC-failed ones, lines with lot and expiry and lines of the speaker that need
// serial numbers; completed ones are received and put away in full.
QJsonArray sampleAsns() {
  QJsonArray asns;
  asns.append(notice(5001, QStringLiteral("ASN-20261210-001"), 0, QStringLiteral("ASN_COMPLETED"),
                     10, {asnLine(50011, 5001, "SKU-2001", 5, 5, 5, "QC_PASS")}));
  asns.append(notice(5002, QStringLiteral("ASN-20261211-002"), 0, QStringLiteral("ASN_COMPLETED"),
                     11, {asnLine(50021, 5002, "SKU-2001", 2, 2, 2, "QC_PASS")}));
  // Chosen by i % 7. Because i starts at 2, the first generated notice (5003) is a draft, and
  // notices are receiving whenever i % 7 is 1 or 3.
  static const char* const kStatuses[] = {"ASN_ANNOUNCED", "ASN_RECEIVING", "ASN_DRAFT",
                                          "ASN_RECEIVING", "ASN_COMPLETED", "ASN_ANNOUNCED",
                                          "ASN_CANCELLED"};
  for (int i = 2; i < 40; ++i) {
    const qint64 id = 5001 + i;
    const QString status = QLatin1String(kStatuses[i % 7]);
    // Days run from 12 to 17, and the same day feeds both the expected date and the notice number.
    const int day = 12 + i % 6;
    // When i % 9 == 4 (i = 4, 13, 22, 31) the number takes a purchase-order form. Otherwise it is
    // built from the day and i + 1 padded to three digits; i = 2 gives day 14 and running number
    // 003.
    const QString number = i % 9 == 4 ? QStringLiteral("PO-HZ/2026121%1-%2").arg(i % 6).arg(i)
                                      : QStringLiteral("ASN-202612%1-%2")
                                            .arg(day, 2, 10, QLatin1Char('0'))
                                            .arg(i + 1, 3, 10, QLatin1Char('0'));
    QJsonArray lines;
    // One to four lines per notice, so only notices with i % 4 of 1 to 3 reach the later receiving
    // cases.
    const int count = 1 + i % 4;
    for (int k = 0; k < count; ++k) {
      const char* sku = kSkus[(i + k) % 8];
      // Expected quantities stay between 5 and 24; i = 2, k = 0 gives 5 + 6 % 20 = 11.
      const qint64 expected = 5 + (i * 3 + k * 7) % 20;
      // Line ids are the notice id times ten plus 1 to 4 (notice 5003 gives 50031). With at most
      // four lines, ids never collide across notices.
      const qint64 lineId = id * 10 + k + 1;
      if (status == QLatin1String("ASN_RECEIVING")) {
        // By position: partly received and partly put away, QC-failed, fully received and waiting
        // for putaway, not yet received.
        switch (k % 4) {
          // Integer halves and quarters: an expected 11 gives 5 received and 2 put away, leaving 3
          // passed pieces open.
          case 0: {
            QJsonObject line =
                asnLine(lineId, id, sku, expected, expected / 2, expected / 4, "QC_PASS");
            line.insert(QStringLiteral("lotName"), QStringLiteral("LOT-2612-%1").arg(i));
            line.insert(QStringLiteral("expiryDate"), QStringLiteral("2027-06-30T00:00:00.000"));
            lines.append(line);
            break;
          }
          case 1:
            lines.append(asnLine(lineId, id, sku, expected, expected, 0, "QC_FAIL"));
            break;
          case 2:
            // Received in full with one piece put away. Because expected is at least 5, passed
            // pieces still wait, so statusAfter keeps the notice receiving.
            lines.append(asnLine(lineId, id, sku, expected, expected, 1, "QC_PASS"));
            break;
          default:
            lines.append(asnLine(lineId, id, sku, expected, 0, 0, nullptr));
        }
      } else if (status == QLatin1String("ASN_COMPLETED")) {
        lines.append(asnLine(lineId, id, sku, expected, expected, expected, "QC_PASS"));
      } else {
        lines.append(asnLine(lineId, id, sku, expected, 0, 0, nullptr));
      }
    }
    asns.append(notice(id, number, i % 2, status, day, lines));
  }
  return asns;
}

// Matches of received lines with inbound pickings, in all three statuses.
QJsonArray sampleMatches(const QJsonArray& asns) {
  // Status is picked by (id + k) % 3, with k restarting at 0 for each notice. Match 7001 with k =
  // 0 gives index 2, cancelled.
  static const char* const kStatuses[] = {"MATCH_SUGGESTED", "MATCH_CONFIRMED", "MATCH_CANCELLED"};
  QJsonArray matches;
  qint64 id = 7001;
  for (const QJsonValue& value : asns) {
    const QJsonObject asn = value.toObject();
    const QString status = asn.value(QStringLiteral("status")).toString();
    // Only receiving and completed notices have received lines to match.
    if (status != QLatin1String("ASN_RECEIVING") && status != QLatin1String("ASN_COMPLETED"))
      continue;
    int k = 0;
    for (const QJsonValue& lineValue : asn.value(QStringLiteral("lines")).toArray()) {
      const QJsonObject line = lineValue.toObject();
      // Lines with nothing received get no match and do not advance the id.
      if (qty(line, "receivedQty") == 0) continue;
      matches.append(
          QJsonObject{{"id", text(id)},
                      {"asnId", asn.value(QStringLiteral("id"))},
                      {"asnLineId", line.value(QStringLiteral("id"))},
                      {"asnNumber", asn.value(QStringLiteral("asnNumber"))},
                      {"pickingId", text(3100 + id % 50)},
                      {"pickingNumber",
                       QStringLiteral("IN-20261214-%1").arg(id % 1000, 3, 10, QLatin1Char('0'))},
                      {"skuCode", line.value(QStringLiteral("skuCode"))},
                      {"matchedQty", line.value(QStringLiteral("receivedQty"))},
                      {"status", QLatin1String(kStatuses[(id + k) % 3])}});
      ++id;
      ++k;
    }
  }
  return matches;
}

// Locations of the second warehouse, one without a real id and one deleted, which the putaway
// sheet must not offer.
QJsonArray extraLocations() {
  auto location = [](const char* id, const char* code, const char* warehouseId,
                     const char* warehouseCode) {
    return QJsonObject{{"id", QLatin1String(id)},
                       {"code", QLatin1String(code)},
                       {"name", QLatin1String(code)},
                       {"warehouseId", QLatin1String(warehouseId)},
                       {"warehouseCode", QLatin1String(warehouseCode)}};
  };
  // Belongs to the first warehouse, yet sits in this list so it is loaded with the rest.
  QJsonObject retired = location("199", "A-99-RETIRED", "11", "WH-SH");
  retired.insert(QStringLiteral("deletedAt"), QStringLiteral("2026-11-30T08:00:00Z"));
  return {location("211", "SZ-A-01-01", "12", "WH-SZ"),
          location("212", "SZ-A-01-02", "12", "WH-SZ"),
          location("213", "SZ-RECV-01", "12", "WH-SZ"),
          location("0", "VIRTUAL-TRANSIT", "12", "WH-SZ"), retired};
}

// 409 with ASN_CONFLICT is used for state and quantity conflicts, as distinct from malformed
// input.
FakeResponse refused(const FakeSaid& message) {
  return FakeResponse::error(409, QStringLiteral("ASN_CONFLICT"), message);
}

// Pieces of one line by QC verdict. Receive adds each quantity to both the tally and receivedQty,
// so their sum follows receivedQty once a record exists.
struct QcTally {
  qint64 passed = 0;
  qint64 failed = 0;
  qint64 pending = 0;
};

// A kept record wins. Otherwise the whole receivedQty goes to the line's status: a QC_FAIL line
// with 8 received gives {0, 8, 0}, and any other or missing status counts as pending.
QcTally tallyOf(const FakeStore& store, const QJsonObject& line) {
  if (const auto kept =
          store.findBy(kQcTallies, QStringLiteral("asnLineId"), text(FakeStore::idOf(line))))
    return {qty(*kept, "passed"), qty(*kept, "failed"), qty(*kept, "pending")};
  const QString status = line.value(QStringLiteral("qcStatus")).toString();
  const qint64 received = qty(line, "receivedQty");
  if (status == QLatin1String("QC_PASS")) return {received, 0, 0};
  if (status == QLatin1String("QC_FAIL")) return {0, received, 0};
  return {0, 0, received};
}

// Inserts a record or replaces the existing one. The replacement copies the kept record's id,
// which update needs to find it.
void keepTally(FakeStore& store, qint64 lineId, const QcTally& tally) {
  QJsonObject record{{"asnLineId", text(lineId)},
                     {"passed", text(tally.passed)},
                     {"failed", text(tally.failed)},
                     {"pending", text(tally.pending)}};
  if (const auto kept = store.findBy(kQcTallies, QStringLiteral("asnLineId"), text(lineId))) {
    record.insert(QStringLiteral("id"), kept->value(QStringLiteral("id")));
    store.update(kQcTallies, record);
  } else {
    store.insert(kQcTallies, record);
  }
}

// The one QC status the line can show: passed while passed pieces wait to be put away (so they
// can be), else what holds the rest back, pending before failed.
QString qcStatusOf(const QcTally& tally, qint64 putaway) {
  if (tally.passed > putaway) return QStringLiteral("QC_PASS");
  if (tally.pending > 0) return QStringLiteral("QC_PENDING");
  if (tally.failed > 0) return QStringLiteral("QC_FAIL");
  return QStringLiteral("QC_PASS");
}

// Completed once every line is received in full and every QC-passed piece is put away.
QString statusAfter(const FakeStore& store, const QJsonArray& lines) {
  for (const QJsonValue& value : lines) {
    const QJsonObject line = value.toObject();
    if (qty(line, "receivedQty") < qty(line, "expectedQty")) return QStringLiteral("ASN_RECEIVING");
    if (qty(line, "putawayQty") < tallyOf(store, line).passed)
      return QStringLiteral("ASN_RECEIVING");
  }
  return QStringLiteral("ASN_COMPLETED");
}

// Compares parsed ids, so "50031" and 50031 match. An entry whose id is missing or unparsable
// never matches, even a line that also lacks an id.
int indexOfLine(const QJsonArray& lines, const QJsonValue& id) {
  const std::optional<qint64> wanted = wholeOf(id);
  for (int i = 0; i < lines.size(); ++i)
    if (wanted && wholeOf(lines[i].toObject().value(QStringLiteral("id"))) == wanted) return i;
  return -1;
}

// Gives nullopt both when the asnId path segment is not a whole number and when no notice has that
// id.
std::optional<QJsonObject> noticeOf(FakeStore& store, const FakeCall& c) {
  const auto id = c.idParam(QStringLiteral("asnId"));
  return id ? store.find(kAsns, *id) : std::nullopt;
}

// A missing body, or a body whose lines is not an array, yields an empty array. Callers that
// require lines refuse that as "no lines".
QJsonArray bodyLines(const FakeCall& c) {
  return c.request.jsonBody().value_or(QJsonObject()).value(QStringLiteral("lines")).toArray();
}

// Falls back to the SKU code itself when no product has that code.
QString productName(const FakeStore& store, const QString& sku) {
  const auto product = store.findBy(kProducts, QStringLiteral("code"), sku);
  return product ? product->value(QStringLiteral("name")).toString() : sku;
}

}  // namespace

// Seeding is conditional, so installing over preloaded data adds nothing twice. Matches are built
// from the notices already in the store, so they must load after them. Every handler captures the
// store by reference, so it must outlive the router.
void installAsnRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  if (store.all(kAsns).isEmpty()) store.load({{kAsns, sampleAsns()}});
  if (store.all(kMatches).isEmpty()) store.load({{kMatches, sampleMatches(store.all(kAsns))}});
  if (!store.findBy(kLocations, QStringLiteral("code"), QStringLiteral("SZ-A-01-01")))
    store.load({{kLocations, extraLocations()}});

  // The store parses paging and filters from the query. A query it rejects becomes 400 with its
  // message.
  r.add("GET", "/app/v1/asns", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(kAsns, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });

  // An id that is not a whole number gets the same 404 as an unknown id.
  r.add("GET", "/app/v1/asns/{id}", [&store](FakeCall& c) {
    const auto id = c.idParam();
    const auto found = id ? store.find(kAsns, *id) : std::nullopt;
    return found ? FakeResponse::json(*found)
                 : FakeResponse::notFound({QStringLiteral("到货通知单"), QStringLiteral("asn")});
  });

  // Exact match on the stored notice number; no fallback search happens here.
  r.add("GET", "/app/v1/asns/by-number/{number}", [&store](FakeCall& c) {
    const auto found = store.findBy(kAsns, QStringLiteral("asnNumber"), c.param("number"));
    return found ? FakeResponse::json(*found)
                 : FakeResponse::notFound({QStringLiteral("到货通知单 ") + c.param("number"),
                                           QStringLiteral("notice ") + c.param("number")});
  });

  // Receives onto announced or receiving notices; a quantity beyond the amount limit is refused
  // with 400, one beyond what is still expected with 409, and either changes nothing. Passed,
  // failed and pending pieces are counted apart, so failed pieces never hold back the passed ones
  // of the same line. Each received line is matched with the inbound picking the receipt creates.
  r.add("POST", "/app/v1/asns/{asnId}/receive", [&store](FakeCall& c) {
    const auto found = noticeOf(store, c);
    if (!found)
      return FakeResponse::notFound({QStringLiteral("到货通知单"), QStringLiteral("asn")});
    const QString status = found->value(QStringLiteral("status")).toString();
    // Drafts, completed and cancelled notices are refused with 409.
    if (status != QLatin1String("ASN_ANNOUNCED") && status != QLatin1String("ASN_RECEIVING"))
      return refused({QStringLiteral("到货通知单状态为 %1，不能收货").arg(status),
                      QStringLiteral("a notice that is %1 cannot be received").arg(status)});
    QJsonArray lines = found->value(QStringLiteral("lines")).toArray();
    const QJsonArray received = bodyLines(c);
    if (received.isEmpty())
      return FakeResponse::badRequest({QStringLiteral("没有明细"), QStringLiteral("no lines")});
    // Running tallies for this request, so two entries for the same line add up rather than each
    // starting from the stored record. The line copy in lines is updated too, so the over-receipt
    // check sees earlier entries.
    QHash<qint64, QcTally> tallies;
    for (const QJsonValue& value : received) {
      const QJsonObject entry = value.toObject();
      const int at = indexOfLine(lines, entry.value(QStringLiteral("asnLineId")));
      if (at < 0)
        return FakeResponse::badRequest(
            {QStringLiteral("明细不存在"), QStringLiteral("unknown line")});
      QJsonObject line = lines[at].toObject();
      // Checked before the quantity is parsed, so an out-of-range amount gets 400
      // AMOUNT_OUT_OF_RANGE rather than a conflict.
      if (const FakeSaid beyond =
              amountRefusal(entry.value(QStringLiteral("quantity")), QStringLiteral("quantity"));
          beyond)
        return FakeResponse::error(400, QStringLiteral("AMOUNT_OUT_OF_RANGE"), beyond);
      // An unparsable quantity reads as 0 and is refused as below 1.
      const qint64 quantity = qty(entry, "quantity");
      if (quantity < 1)
        return FakeResponse::badRequest(
            {QStringLiteral("数量至少为 1"), QStringLiteral("quantity below 1")});
      // Compared with what is still expected, not added first: no sum is made before the
      // amount is known to fit.
      if (quantity > qty(line, "expectedQty") - qty(line, "receivedQty"))
        return refused(
            {QStringLiteral("超收"), QStringLiteral("over-receipt: %1")
                                         .arg(line.value(QStringLiteral("skuCode")).toString())});
      const qint64 lineId = FakeStore::idOf(line);
      // The stored tally is used only the first time a line appears in this request.
      QcTally tally = tallies.value(lineId, tallyOf(store, line));
      // A verdict that is missing or not one of the three is refused with 400. Nothing has been
      // written yet at that point.
      const QString verdict = entry.value(QStringLiteral("qcStatus")).toString();
      if (verdict == QLatin1String("QC_PASS"))
        tally.passed += quantity;
      else if (verdict == QLatin1String("QC_FAIL"))
        tally.failed += quantity;
      else if (verdict == QLatin1String("QC_PENDING"))
        tally.pending += quantity;
      else
        return FakeResponse::badRequest({QStringLiteral("未知的质检结果 ") + verdict,
                                         QStringLiteral("unknown qcStatus ") + verdict});
      tallies.insert(lineId, tally);
      line.insert(QStringLiteral("receivedQty"), text(qty(line, "receivedQty") + quantity));
      // Recomputed from the whole tally against current putaway. Receiving 3 failed pieces onto a
      // line with 5 passed and 5 put away makes it QC_FAIL.
      line.insert(QStringLiteral("qcStatus"), qcStatusOf(tally, qty(line, "putawayQty")));
      // Lot and expiry are copied only when the entry sends them, and a later entry for the same
      // line overwrites an earlier one.
      for (const char* key : {"lotName", "expiryDate"})
        if (entry.contains(QLatin1String(key)))
          line.insert(QLatin1String(key), entry.value(QLatin1String(key)));
      lines[at] = line;
    }
    // Reached only after every entry passed, which keeps a refused receipt from leaving partial
    // tallies.
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it)
      keepTally(store, it.key(), it.value());
    QJsonObject updated = *found;
    updated.insert(QStringLiteral("lines"), lines);
    // Must follow keepTally, because statusAfter reads the passed counts from the store.
    updated.insert(QStringLiteral("status"), statusAfter(store, lines));
    updated.insert(QStringLiteral("updatedAt"), FakeStore::now());
    updated.insert(QStringLiteral("updatedBy"), text(c.userId));
    store.update(kAsns, updated);
    // One picking id serves the whole receipt, and every match of this call carries it.
    const qint64 picking = store.nextId();
    for (const QJsonValue& value : received) {
      const QJsonObject entry = value.toObject();
      // The index is never -1 here, since the first loop refused any unknown line.
      const QJsonObject line =
          lines[indexOfLine(lines, entry.value(QStringLiteral("asnLineId")))].toObject();
      // One match per body entry, so two entries for one line create two confirmed matches, each
      // with its own quantity.
      store.insert(kMatches, QJsonObject{{"asnId", found->value(QStringLiteral("id"))},
                                         {"asnLineId", line.value(QStringLiteral("id"))},
                                         {"asnNumber", found->value(QStringLiteral("asnNumber"))},
                                         {"pickingId", text(picking)},
                                         {"pickingNumber", QStringLiteral("IN-%1").arg(picking)},
                                         {"skuCode", line.value(QStringLiteral("skuCode"))},
                                         {"matchedQty", text(qty(entry, "quantity"))},
                                         {"status", QStringLiteral("MATCH_CONFIRMED")},
                                         {"confirmedAt", FakeStore::now()},
                                         {"confirmedBy", text(c.userId)}});
    }
    return FakeResponse::json({{"pickingId", text(picking)}});
  });

  // Puts QC-passed, received pieces away to a location of the notice's warehouse that is in use;
  // anything else is refused with 409 and its reason, and nothing of the putaway is booked.
  r.add("POST", "/app/v1/asns/{asnId}/putaway", [&store](FakeCall& c) {
    const auto found = noticeOf(store, c);
    if (!found)
      return FakeResponse::notFound({QStringLiteral("到货通知单"), QStringLiteral("asn")});
    // Announced, draft, completed and cancelled notices are all refused, so pieces can only be put
    // away while receiving.
    if (found->value(QStringLiteral("status")).toString() != QLatin1String("ASN_RECEIVING"))
      return refused({QStringLiteral("只有收货中的到货通知单可以上架"),
                      QStringLiteral("only a notice being received can be put away")});
    const QString warehouse = found->value(QStringLiteral("warehouseCode")).toString();
    QJsonArray lines = found->value(QStringLiteral("lines")).toArray();
    const QJsonArray moved = bodyLines(c);
    if (moved.isEmpty())
      return FakeResponse::badRequest({QStringLiteral("没有明细"), QStringLiteral("no lines")});
    for (const QJsonValue& value : moved) {
      const QJsonObject entry = value.toObject();
      const int at = indexOfLine(lines, entry.value(QStringLiteral("asnLineId")));
      if (at < 0)
        return FakeResponse::badRequest(
            {QStringLiteral("明细不存在"), QStringLiteral("unknown line")});
      if (const FakeSaid beyond =
              amountRefusal(entry.value(QStringLiteral("quantity")), QStringLiteral("quantity"));
          beyond)
        return FakeResponse::error(400, QStringLiteral("AMOUNT_OUT_OF_RANGE"), beyond);
      // Checked before the quantity, so a bad location is reported even when the quantity would
      // also fail.
      const FakeSaid wrongPlace = locationRefusal(
          store, wholeOf(entry.value(QStringLiteral("targetLocationId"))), warehouse);
      if (wrongPlace)
        return FakeResponse::error(409, QStringLiteral("LOCATION_NOT_ALLOWED"), wrongPlace);
      QJsonObject line = lines[at].toObject();
      const qint64 quantity = qty(entry, "quantity");
      if (quantity < 1)
        return FakeResponse::badRequest(
            {QStringLiteral("数量至少为 1"), QStringLiteral("quantity below 1")});
      // The tally comes from the store and is not changed here. open still shrinks for repeated
      // entries because putawayQty on the copy grows: passed 10 and put away 4 allow 6, and a
      // second entry of 4 after a first of 4 finds only 2.
      const QcTally tally = tallyOf(store, line);
      const qint64 open = tally.passed - qty(line, "putawayQty");
      if (quantity > open)
        return refused({QStringLiteral("%1 只有 %2 件质检通过待上架")
                            .arg(line.value(QStringLiteral("skuCode")).toString())
                            .arg(std::max<qint64>(open, 0)),
                        QStringLiteral("only %1 QC-passed pieces wait for putaway")
                            .arg(std::max<qint64>(open, 0))});
      line.insert(QStringLiteral("putawayQty"), text(qty(line, "putawayQty") + quantity));
      // Once putaway catches up with passed, the line shows whatever still holds the rest back;
      // passed 10, pending 2 and putaway 10 give QC_PENDING.
      line.insert(QStringLiteral("qcStatus"), qcStatusOf(tally, qty(line, "putawayQty")));
      lines[at] = line;
    }
    QJsonObject updated = *found;
    updated.insert(QStringLiteral("lines"), lines);
    // Putting away the last passed pieces of fully received lines completes the notice.
    updated.insert(QStringLiteral("status"), statusAfter(store, lines));
    updated.insert(QStringLiteral("updatedAt"), FakeStore::now());
    store.update(kAsns, updated);
    // The picking id is drawn fresh and is not recorded with the notice.
    return FakeResponse::json({{"pickingId", text(store.nextId())}});
  });

  // A line without a declared name takes the product's name from its master data.
  r.add("POST", "/app/v1/asns/{asnId}:confirm-declare-names", [&store](FakeCall& c) {
    // There is no status check, so names can be confirmed on a notice in any state.
    const auto found = noticeOf(store, c);
    if (!found)
      return FakeResponse::notFound({QStringLiteral("到货通知单"), QStringLiteral("asn")});
    QJsonArray lines = found->value(QStringLiteral("lines")).toArray();
    for (const QJsonValue& value : bodyLines(c)) {
      const QJsonObject entry = value.toObject();
      const int at = indexOfLine(lines, entry.value(QStringLiteral("asnLineId")));
      if (at < 0)
        return FakeResponse::badRequest(
            {QStringLiteral("明细不存在"), QStringLiteral("unknown line")});
      QJsonObject line = lines[at].toObject();
      // A missing or empty name takes the product's name, or the SKU code when no product matches.
      const QString name = entry.value(QStringLiteral("declareNameSnapshot")).toString();
      line.insert(QStringLiteral("declareNameSnapshot"),
                  name.isEmpty()
                      ? productName(store, line.value(QStringLiteral("skuCode")).toString())
                      : name);
      line.insert(QStringLiteral("declareConfirmStatus"), QStringLiteral("DECLARE_CONFIRMED"));
      line.insert(QStringLiteral("declareConfirmedAt"), FakeStore::now());
      line.insert(QStringLiteral("declareConfirmedBy"), text(c.userId));
      lines[at] = line;
    }
    QJsonObject updated = *found;
    updated.insert(QStringLiteral("lines"), lines);
    // Written even when the body has no lines, leaving the notice unchanged apart from what update
    // itself records.
    store.update(kAsns, updated);
    return FakeResponse::json({});
  });

  // Lists every match, both the seeded ones and those created by receive.
  r.add("GET", "/app/v1/arrival-matches", [&store](FakeCall& c) {
    FakeSaid error;
    const auto page = store.listPage(kMatches, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
}
