/*
 * Serves the serial-number endpoints of the fake server over the "serials" collection: look-up by
 * number, registration on receipt and capture on shipment. Install seeds serial records only when
 * none exist. If the store has no notices it first loads two sample ASNs, and the seeded serials
 * are tied to the ids of the first two stored notices. Registration and capture read the request
 * body through bodyOf, so a missing body behaves as an empty one.
 */
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kSerials = QStringLiteral("serials");
const QString kAsns = QStringLiteral("asns");
const QString kPickings = QStringLiteral("stockPickings");

// Two received notices of the serial-tracked speaker, for serial records to come from when the
// sample data brings no notices of its own.
QJsonArray sampleAsns() {
  // Each sample notice has one line that is fully received and put away with QC passed, so the
  // serial records point at completed receipts.
  auto asn = [](const char* id, const char* number, const char* status, const char* lineId,
                qint64 qty) {
    return QJsonObject{{"id", QLatin1String(id)},
                       {"asnNumber", QLatin1String(number)},
                       {"warehouseCode", QStringLiteral("WH-SH")},
                       {"partnerCode", QStringLiteral("SUP-ACME")},
                       {"expectedDate", QStringLiteral("2026-12-10")},
                       {"status", QLatin1String(status)},
                       {"lines", QJsonArray{QJsonObject{{"id", QLatin1String(lineId)},
                                                        {"skuCode", QStringLiteral("SKU-2001")},
                                                        {"expectedQty", QString::number(qty)},
                                                        {"receivedQty", QString::number(qty)},
                                                        {"putawayQty", QString::number(qty)},
                                                        {"qcStatus", QStringLiteral("QC_PASS")}}}}};
  };
  return {asn("5001", "ASN-20261210-001", "ASN_COMPLETED", "5101", 5),
          asn("5002", "ASN-20261211-002", "ASN_COMPLETED", "5102", 2)};
}

// Serial records of the speaker in every status, tied to the notices, the sample pickings and
// locations; one number holds a "/" and one record has no status.
QJsonArray sampleSerials(const QString& asnA, const QString& asnB) {
  // Builds a SKU-2001 serial record in WH-SH; a null status leaves the status key out rather than
  // storing an empty one.
  auto serial = [](const char* id, const char* number, const char* status) {
    QJsonObject o{{"id", QLatin1String(id)},
                  {"serialNo", QLatin1String(number)},
                  {"skuCode", QStringLiteral("SKU-2001")},
                  {"warehouseCode", QStringLiteral("WH-SH")},
                  {"tenantId", QStringLiteral("1")}};
    if (status) o.insert(QStringLiteral("status"), QLatin1String(status));
    return o;
  };
  // Location, lot, notice and picking fields vary per record: the shipped one has an empty lot and
  // no location, and the scrapped one has no notice, so the client meets each field both set and
  // missing.
  QJsonObject inStock = serial("6001", "SN-SPK-0001", "SERIAL_IN_STOCK");
  inStock.insert("locationId", "101");
  inStock.insert("lotName", "LOT-2026-12");
  inStock.insert("asnId", asnA);
  QJsonObject picked = serial("6002", "SN-SPK-0002", "SERIAL_PICKED");
  picked.insert("locationId", "105");
  picked.insert("lotName", "LOT-2026-12");
  picked.insert("asnId", asnA);
  picked.insert("pickingId", "3003");
  QJsonObject shipped = serial("6003", "SN-SPK-0003", "SERIAL_SHIPPED");
  shipped.insert("lotName", "");
  shipped.insert("asnId", asnA);
  shipped.insert("pickingId", "3002");
  QJsonObject scrapped = serial("6004", "SN-SPK-0004", "SERIAL_SCRAPPED");
  scrapped.insert("locationId", "104");
  QJsonObject cancelled = serial("6005", "SN-SPK-0005", "SERIAL_CANCELLED");
  cancelled.insert("asnId", asnB);
  QJsonObject slashed = serial("6006", "SN/2026/0006", "SERIAL_IN_STOCK");
  slashed.insert("locationId", "102");
  slashed.insert("asnId", asnB);
  return {inStock,
          picked,
          shipped,
          scrapped,
          cancelled,
          slashed,
          serial("6007", "SN-SPK-0007", nullptr)};
}

QJsonObject bodyOf(const FakeCall& c) {
  // A missing or unparsable body becomes an empty object, so the handlers see empty serial lists
  // and blank fields instead of failing.
  return c.request.jsonBody().value_or(QJsonObject());
}

}  // namespace

void installSerialRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  if (store.all(kSerials).isEmpty()) {
    // Notices are loaded only when the store has none, so sample data that brings its own notices
    // keeps them.
    if (store.all(kAsns).isEmpty()) store.load({{kAsns, sampleAsns()}});
    const QJsonArray asns = store.all(kAsns);
    const QString asnA = asns.at(0).toObject().value(QStringLiteral("id")).toString();
    // With only one stored notice, both ids fall back to the first one.
    const QString asnB =
        asns.at(asns.size() > 1 ? 1 : 0).toObject().value(QStringLiteral("id")).toString();
    store.load({{kSerials, sampleSerials(asnA, asnB)}});
  }

  r.add("GET", "/app/v1/serials/by-number/{serialNo}", [&store](FakeCall& c) {
    // Matched on the exact serialNo string, so a number holding a slash is looked up as given.
    const auto s = store.findBy(kSerials, QStringLiteral("serialNo"), c.param("serialNo"));
    return s ? FakeResponse::json(*s)
             : FakeResponse::notFound({QStringLiteral("序列号 ") + c.param("serialNo"),
                                       QStringLiteral("serial ") + c.param("serialNo")});
  });

  // Registration on receipt: new numbers come in stock at the receiving location; numbers the
  // server knows already are skipped.
  r.add("POST", "/app/v1/serials:register", [&store](FakeCall& c) {
    const QJsonObject body = bodyOf(c);
    int registered = 0, skipped = 0;
    // Each number is checked against the store after earlier ones in the same request were
    // inserted, so ["A", "A", ""] registers 1 and skips 2.
    for (const QJsonValue& v : body.value(QStringLiteral("serialNos")).toArray()) {
      const QString number = v.toString();
      if (number.isEmpty() || store.findBy(kSerials, QStringLiteral("serialNo"), number)) {
        ++skipped;
        continue;
      }
      // New records always start in stock at location 106, with the body's SKU, warehouse and
      // notice copied as given; lotName is copied only when the body has that key.
      QJsonObject record{{"serialNo", number},
                         {"skuCode", body.value(QStringLiteral("skuCode"))},
                         {"warehouseCode", body.value(QStringLiteral("warehouseCode"))},
                         {"asnId", body.value(QStringLiteral("asnId"))},
                         {"locationId", QStringLiteral("106")},
                         {"status", QStringLiteral("SERIAL_IN_STOCK")}};
      if (body.contains(QStringLiteral("lotName")))
        record.insert(QStringLiteral("lotName"), body.value(QStringLiteral("lotName")));
      store.insert(kSerials, record);
      ++registered;
    }
    return FakeResponse::json({{"registered", registered}, {"skipped", skipped}});
  });

  // Capture on shipment: each number is tied to the picking and marked picked, so a look-up
  // shows it. Numbers the server does not know are refused, and then nothing is captured.
  r.add("POST", "/app/v1/serials:capture-outbound", [&store](FakeCall& c) {
    const QJsonObject body = bodyOf(c);
    const QString pickingId = body.value(QStringLiteral("pickingId")).toString();
    // pickingId is read as a string, so a missing, numeric or non-numeric value becomes 0 before
    // the look-up.
    const auto picking = store.find(kPickings, pickingId.toLongLong());
    if (!picking)
      return FakeResponse::notFound({QStringLiteral("出库单"), QStringLiteral("picking")});
    QList<QJsonObject> records;
    QStringList unknown;
    // First pass only collects: empty numbers are ignored, known ones are kept as copies and
    // unknown ones are listed.
    for (const QJsonValue& v : body.value(QStringLiteral("serialNos")).toArray()) {
      const QString number = v.toString();
      if (number.isEmpty()) continue;
      if (auto record = store.findBy(kSerials, QStringLiteral("serialNo"), number))
        records << *record;
      else
        unknown << number;
    }
    // Any unknown number refuses the whole request before any record changes; the message lists
    // every unknown number, joined with commas.
    if (!unknown.isEmpty()) {
      return FakeResponse::error(
          400, QStringLiteral("SERIAL_NOT_FOUND"),
          {QStringLiteral("序列号不存在：%1").arg(unknown.join(QStringLiteral(", "))),
           QStringLiteral("serial numbers not found: %1").arg(unknown.join(QStringLiteral(", ")))});
    }
    int captured = 0;
    // Every found record is tied to the picking and set to SERIAL_PICKED whatever its former
    // status; a number listed twice is updated twice and counted twice in captured.
    for (QJsonObject& record : records) {
      record.insert(QStringLiteral("pickingId"), pickingId);
      record.insert(QStringLiteral("status"), QStringLiteral("SERIAL_PICKED"));
      store.update(kSerials, record);
      ++captured;
    }
    return FakeResponse::json({{"captured", captured}});
  });
}
