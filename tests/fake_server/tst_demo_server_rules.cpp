/*
 * Checks what an in-process FakeWmsServer refuses, and that its sample data covers the states the
 * client's screens show. init builds a fresh server and signs in the picker before every test, and
 * cleanup destroys it, so no test sees another's changes. call sends one JSON request with a
 * bearer token and waits for the reply. The other helpers read the server's store directly to find
 * sample records and check state after a request. A refusal is expected to carry a status, a
 * reason code and a non-empty message, and often to leave the store unchanged.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

#include "support/fake_server/fake_wms_server.h"

namespace {

// The server is built with this key and passwords are encrypted with it at sign-in. Both uses must
// share it for login to return a token.
const QByteArray kKey = "TarvoltDemoKey16";

// One reply: its HTTP status and its body parsed as an object. A body that is not a JSON object
// leaves json empty.
struct Answer {
  int status = 0;
  QJsonObject json;
};

// Store values may hold integers or decimal strings, and both "12" and 12 give 12. A string that
// is not a number gives 0.
qint64 number(const QJsonValue& value) {
  return value.isString() ? value.toString().toLongLong() : value.toInteger();
}

// Quantities and locations are sent to the server as decimal strings.
QString text(qint64 value) {
  return QString::number(value);
}

}  // namespace

// The demo server refuses what a warehouse server refuses, with a status and a reason the client
// reads, and its sample data reaches every state a screen can show.
class TestDemoServerRules : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeWmsServer> server;
  QNetworkAccessManager net;
  // The picker's token from init, used by call unless another is passed in `as`.
  QByteArray token;

  // GET sends no body. Every other verb sends the body serialized even when it is empty. If the
  // reply does not finish within kWaitMs, the status attribute is unset and reads 0, so the
  // caller's comparison fails.
  Answer call(const QByteArray& verb, const QString& pathAndQuery, const QJsonObject& body = {},
              const QByteArray& as = {}) {
    QNetworkRequest request(QUrl(server->baseUrl() + pathAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", "Bearer " + (as.isEmpty() ? token : as));
    QNetworkReply* reply = net.sendCustomRequest(
        request, verb, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson());
    // The spy is attached before the event loop next runs, and the isFinished check covers a reply
    // that has already finished.
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished()) done.wait(kWaitMs);
    Answer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.json = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return a;
  }

  // The login request carries no Authorization header, and the tenant is left out when empty, as
  // the admin sign-in does. A failed login gives an empty token.
  QByteArray signIn(const QString& user, const QString& password, const QString& tenant) {
    QJsonObject body{{"grant_type", "password"},
                     {"password", FakeAuth::encryptPassword(kKey, password)},
                     {"username", user}};
    if (!tenant.isEmpty()) body.insert("tenant_code", tenant);
    QNetworkRequest request(QUrl(server->baseUrl() + "/app/v1/login"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = net.post(request, QJsonDocument(body).toJson());
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished()) done.wait(kWaitMs);
    // deleteLater only schedules the deletion for a later pass of the event loop, so the reply can
    // still be read below.
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll())
        .object()
        .value("access_token")
        .toString()
        .toUtf8();
  }

  // The first notice of the warehouse in the status whose first line expects at least `pieces`.
  QJsonObject notice(const QString& warehouse, const QString& status, qint64 pieces) {
    // Scans in store order and returns the first match whose first line still lacks at least
    // `pieces` (expected minus received). It returns an empty object when none matches, which
    // callers check.
    for (const QJsonValue& v : server->store().all("asns")) {
      const QJsonObject asn = v.toObject();
      const QJsonObject line = asn["lines"].toArray().first().toObject();
      if (asn["warehouseCode"].toString() == warehouse && asn["status"].toString() == status &&
          number(line["expectedQty"]) - number(line["receivedQty"]) >= pieces)
        return asn;
    }
    return {};
  }
  // Re-reads the store on every call, so it reflects the requests made since. The found record is
  // dereferenced unchecked, so the id must exist.
  QJsonObject firstLine(qint64 asnId) {
    return server->store().find("asns", asnId)->value("lines").toArray().first().toObject();
  }
  Answer receive(qint64 asnId, const QJsonObject& line, qint64 quantity, const QString& qc) {
    return call("POST", QStringLiteral("/app/v1/asns/%1/receive").arg(asnId),
                {{"lines", QJsonArray{QJsonObject{{"asnLineId", line["id"]},
                                                  {"quantity", text(quantity)},
                                                  {"qcStatus", qc}}}}});
  }
  Answer putaway(qint64 asnId, const QJsonObject& line, qint64 quantity, qint64 location) {
    return call("POST", QStringLiteral("/app/v1/asns/%1/putaway").arg(asnId),
                {{"lines", QJsonArray{QJsonObject{{"asnLineId", line["id"]},
                                                  {"quantity", text(quantity)},
                                                  {"targetLocationId", text(location)}}}}});
  }

  // The quantity of the first quant of that product at that location, or 0 when there is none.
  qint64 stockAt(qint64 location, const QString& sku) {
    for (const QJsonValue& v : server->store().all("stockQuants"))
      if (number(v["locationId"]) == location && v["productCode"].toString() == sku)
        return number(v["quantity"]);
    return 0;
  }
  // Creates a stocktake (a signed difference at the warehouse's receiving location) or a
  // transfer between two locations, as the workbench does.
  Answer createMove(const QString& type, const QString& sku, qint64 quantity) {
    QJsonObject move{{"productCode", sku}, {"plannedQuantity", text(quantity)}};
    QJsonObject picking{{"pickingType", type}};
    // The transfer takes stock from location 106 to 201. Location 106 is where the tests read
    // SKU-3002 back through stockAt.
    if (type == "INTERNAL") {
      move.insert("sourceLocationId", "106");
      move.insert("destinationLocationId", "201");
    } else {
      picking.insert("fromWarehouseCode", "WH-SH");
    }
    picking.insert("moves", QJsonArray{move});
    return call("POST", "/app/v1/stock-pickings", {{"data", picking}});
  }
  // Used to show that a refused create adds no picking.
  int pickingCount() { return int(server->store().all("stockPickings").size()); }

 private Q_SLOTS:
  // A fresh server per test restores the sample data the tests count on, such as the 5 pieces of
  // SKU-3002.
  void init() {
    FakeWmsServer::Options options;
    options.aesKey = kKey;
    server = std::make_unique<FakeWmsServer>(options);
    token = signIn("picker", "picker123", "DEMO");
    QVERIFY(!token.isEmpty());
  }
  void cleanup() { server.reset(); }

  void putawayGoesOnlyToLocationsOfTheNoticesWarehouse_data() {
    QTest::addColumn<qint64>("location");
    QTest::addColumn<int>("status");
    QTest::newRow("own warehouse") << qint64(101) << 200;
    QTest::newRow("other warehouse") << qint64(211) << 409;
    QTest::newRow("other warehouse's receiving") << qint64(201) << 409;
    QTest::newRow("deleted") << qint64(199) << 409;
    QTest::newRow("zero") << qint64(0) << 409;
    QTest::newRow("unknown") << qint64(999999) << 409;
  }
  void putawayGoesOnlyToLocationsOfTheNoticesWarehouse() {
    QFETCH(qint64, location);
    QFETCH(int, status);
    // Two passed pieces are received first, because a putaway can move only received, passed
    // pieces.
    const QJsonObject asn = notice("WH-SH", "ASN_ANNOUNCED", 2);
    QVERIFY(!asn.isEmpty());
    const qint64 id = number(asn["id"]);
    QCOMPARE(receive(id, firstLine(id), 2, "QC_PASS").status, 200);
    const Answer a = putaway(id, firstLine(id), 2, location);
    QCOMPARE(a.status, status);
    // putawayQty becomes 2 only when the putaway is accepted; a refused one leaves it 0.
    QCOMPARE(number(firstLine(id)["putawayQty"]), status == 200 ? 2 : 0);
    if (status != 200) {
      QCOMPARE(a.json["reason"].toString(), QString("LOCATION_NOT_ALLOWED"));
      QVERIFY(!a.json["message"].toString().isEmpty());
    }
  }

  // A failed piece does not hold back the passed ones: they can still be put away, and no more
  // than they; the receipts are matched with their inbound pickings.
  void passedAndFailedPiecesAreKeptApart() {
    const QJsonObject asn = notice("WH-SH", "ASN_ANNOUNCED", 4);
    const qint64 id = number(asn["id"]);
    // After 3 passed and 1 failed piece, the line has received 4. It still reports QC_PASS while
    // passed pieces remain to put away.
    QCOMPARE(receive(id, firstLine(id), 3, "QC_PASS").status, 200);
    QCOMPARE(receive(id, firstLine(id), 1, "QC_FAIL").status, 200);
    QCOMPARE(number(firstLine(id)["receivedQty"]), 4);
    QCOMPARE(firstLine(id)["qcStatus"].toString(), QString("QC_PASS"));
    // Four pieces exceed the 3 passed ones, and the refusal's message is expected to name the 3.
    const Answer tooMany = putaway(id, firstLine(id), 4, 101);
    QCOMPARE(tooMany.status, 409);
    QVERIFY(tooMany.json["message"].toString().contains("3"));
    QCOMPARE(putaway(id, firstLine(id), 3, 101).status, 200);
    // Nothing passed is left to put away: the line shows its failed piece.
    QCOMPARE(firstLine(id)["qcStatus"].toString(), QString("QC_FAIL"));
    QCOMPARE(putaway(id, firstLine(id), 1, 101).status, 409);

    // The filter is a JSON object percent-encoded into one query item: for notice 5 it is
    // {"asnId":5}.
    QUrlQuery q;
    q.addQueryItem("page", "1");
    q.addQueryItem("pageSize", "50");
    q.addQueryItem("query",
                   QString(QUrl::toPercentEncoding(QStringLiteral(R"({"asnId":%1})").arg(id))));
    const QJsonArray matches =
        call("GET", "/app/v1/arrival-matches?" + q.toString(QUrl::FullyEncoded))
            .json["items"]
            .toArray();
    // Each receipt gives its own confirmed match. Sorting makes the check independent of the order
    // the server lists them in.
    QList<qint64> confirmed;
    for (const QJsonValue& m : matches)
      if (m["status"].toString() == "MATCH_CONFIRMED") confirmed << number(m["matchedQty"]);
    std::sort(confirmed.begin(), confirmed.end());
    QCOMPARE(confirmed, (QList<qint64>{1, 3}));
  }

  void stockNeverGoesBelowZero_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<int>("status");
    // SKU-3002: 5 at the Shanghai receiving location.
    QTest::newRow("loss beyond stock") << "INVENTORY_ADJUSTMENT" << qint64(-50) << 409;
    QTest::newRow("loss of all") << "INVENTORY_ADJUSTMENT" << qint64(-5) << 200;
    QTest::newRow("transfer beyond stock") << "INTERNAL" << qint64(6) << 409;
    QTest::newRow("transfer of all") << "INTERNAL" << qint64(5) << 200;
  }
  void stockNeverGoesBelowZero() {
    QFETCH(QString, type);
    QFETCH(qint64, quantity);
    QFETCH(int, status);
    // Taken before the create, so a refused one can be shown to have added no picking.
    const int before = pickingCount();
    const Answer created = createMove(type, "SKU-3002", quantity);
    QCOMPARE(created.status, status);
    if (status != 200) {
      QCOMPARE(created.json["reason"].toString(), QString("STOCK_INSUFFICIENT"));
      QVERIFY(created.json["message"].toString().contains("SKU-3002"));
      QCOMPARE(pickingCount(), before);
      return;
    }
    // Numbered by its own id.
    QCOMPARE(created.json["pickingNumber"].toString(),
             (type == "INTERNAL" ? "INT-" : "ADJ-") + created.json["id"].toString());
    // The picking is confirmed and then validated, in that order. Afterwards location 106 holds 0
    // of SKU-3002 for both row kinds, since each took all 5 from it.
    const QString path = "/app/v1/stock-pickings/" + created.json["id"].toString();
    QCOMPARE(call("POST", path + ":confirm").status, 200);
    QCOMPARE(call("POST", path + ":validate").status, 200);
    QCOMPARE(stockAt(106, "SKU-3002"), 0);
  }

  // A quantity, count or difference beyond nine digits (a product's barcode keyed or scanned into
  // a number) is refused with 400 and changes nothing; the largest one within is taken.
  void amountsBeyondTheLimitAreRefused_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("status");
    // The limit is 999999999: it is accepted and 1000000000 is refused. Further rows go past 64
    // bits or sit at the 64-bit maximum, so parsing itself must refuse rather than wrap.
    QTest::newRow("stocktake gain, barcode") << "stocktake"
                                             << "6901234567892" << 400;
    QTest::newRow("stocktake loss, barcode") << "stocktake"
                                             << "-6901234567892" << 400;
    QTest::newRow("stocktake gain, past 64 bits") << "stocktake"
                                                  << "99999999999999999999" << 400;
    QTest::newRow("stocktake gain, largest") << "stocktake"
                                             << "999999999" << 200;
    QTest::newRow("count, barcode") << "count"
                                    << "6901234567892" << 400;
    QTest::newRow("count, one past the largest") << "count"
                                                 << "1000000000" << 400;
    QTest::newRow("count, largest") << "count"
                                    << "999999999" << 200;
    QTest::newRow("consumable, barcode") << "consumable"
                                         << "6901234567892" << 400;
    QTest::newRow("consumable, largest") << "consumable"
                                         << "999999999" << 200;
    // Refused before the over-receipt check, whose sum would wrap at the 64-bit limit.
    QTest::newRow("receipt, largest 64-bit") << "receipt"
                                             << "9223372036854775807" << 400;
    QTest::newRow("receipt, barcode") << "receipt"
                                      << "6901234567892" << 400;
    QTest::newRow("putaway, largest 64-bit") << "putaway"
                                             << "9223372036854775807" << 400;
    QTest::newRow("return receipt, largest 64-bit") << "return receipt"
                                                    << "9223372036854775807" << 400;
    QTest::newRow("return settlement, barcode") << "return settlement"
                                                << "6901234567892" << 400;
  }
  void amountsBeyondTheLimitAreRefused() {
    QFETCH(QString, what);
    QFETCH(QString, amount);
    QFETCH(int, status);
    // Picks the collection the request would change, so it can be snapshotted before and compared
    // after a refusal.
    const QString table = what == "stocktake"          ? "stockPickings"
                          : what == "count"            ? "cycleCountTasks"
                          : what == "consumable"       ? "consumables"
                          : what.startsWith("return ") ? "rmas"
                                                       : "asns";
    const QJsonDocument before(server->store().all(table));
    Answer answer;
    if (what == "stocktake") {
      const QJsonObject move{{"productCode", "SKU-3002"}, {"plannedQuantity", amount}};
      answer = call("POST", "/app/v1/stock-pickings",
                    {{"data", QJsonObject{{"pickingType", "INVENTORY_ADJUSTMENT"},
                                          {"fromWarehouseCode", "WH-SH"},
                                          {"moves", QJsonArray{move}}}}});
    } else if (what == "count") {
      // Count task 9201 is named both in the path and in the body.
      answer = call("POST", "/app/v1/cycle-count-tasks/9201:submit-count",
                    {{"taskId", "9201"}, {"countedQty", amount}});
    } else if (what == "consumable") {
      // The first sample consumable is adjusted by the amount as its delta.
      const QString id = server->store().all("consumables").first()["id"].toString();
      answer = call("POST", "/app/v1/consumables/" + id + ":adjust",
                    {{"id", id}, {"delta", amount}, {"reason", "stock in"}});
    } else if (what == "receipt" || what == "putaway") {
      // A Shenzhen notice still being received with at least one piece left. The expected reason
      // is AMOUNT_OUT_OF_RANGE, not a location or over-receipt refusal, so the amount has to be
      // refused first.
      const QJsonObject asn = notice("WH-SZ", "ASN_RECEIVING", 1);
      QVERIFY(!asn.isEmpty());
      QJsonObject line{{"asnLineId", firstLine(number(asn["id"]))["id"]}, {"quantity", amount}};
      line.insert(what == "receipt" ? "qcStatus" : "targetLocationId",
                  what == "receipt" ? "QC_PASS" : "201");
      answer = call("POST",
                    QStringLiteral("/app/v1/asns/%1/%2")
                        .arg(asn["id"].toString(), what == "receipt" ? "receive" : "putaway"),
                    {{"lines", QJsonArray{line}}});
    } else {
      // A return receipt needs an approved return and goes to /receive. A settlement needs one
      // being received and goes to :settle with a scrap disposition.
      const bool receipt = what == "return receipt";
      QJsonObject rma;
      for (const QJsonValue& v : server->store().all("rmas"))
        if (v["status"].toString() == (receipt ? "RMA_APPROVED" : "RMA_RECEIVING")) {
          rma = v.toObject();
          break;
        }
      QVERIFY(!rma.isEmpty());
      QJsonObject line{{"rmaLineId", rma["lines"].toArray().first()["id"]}, {"quantity", amount}};
      if (receipt)
        line.insert("qcStatus", "QC_PASS");
      else
        line.insert("disposition", "DISPOSITION_SCRAP");
      answer =
          call("POST", "/app/v1/rmas/" + rma["id"].toString() + (receipt ? "/receive" : ":settle"),
               {{"lines", QJsonArray{line}}});
    }
    QCOMPARE(answer.status, status);
    if (status == 200) return;
    QCOMPARE(answer.json["reason"].toString(), QString("AMOUNT_OUT_OF_RANGE"));
    // The message is expected to name the limit itself.
    QVERIFY(answer.json["message"].toString().contains("999999999"));
    const QJsonDocument after(server->store().all(table));
    // Comparing whole documents shows that a refusal changed nothing in that collection.
    QCOMPARE(after, before);
  }

  // A transfer moves at least one piece: a negative one would move stock backwards, from the
  // destination (which has SKU-2002) to the source.
  void transferOfLessThanOnePieceIsRefused_data() {
    QTest::addColumn<qint64>("quantity");
    QTest::newRow("negative") << qint64(-3);
    QTest::newRow("zero") << qint64(0);
  }
  void transferOfLessThanOnePieceIsRefused() {
    QFETCH(qint64, quantity);
    // Both rows must be refused with 400 and leave the picking count as it was.
    const int before = pickingCount();
    const Answer created = createMove("INTERNAL", "SKU-2002", quantity);
    QCOMPARE(created.status, 400);
    QVERIFY(!created.json["message"].toString().isEmpty());
    QCOMPARE(pickingCount(), before);
  }

  // A return is restocked only to a location of its own warehouse that is in use, as a putaway
  // is; a refused settlement books nothing.
  void restockGoesOnlyToLocationsOfTheReturnsWarehouse_data() {
    QTest::addColumn<qint64>("location");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    // The reason column holds text the message must contain. For the zero row it is empty, which
    // every message contains, so that row checks only the refusal.
    QTest::newRow("own warehouse") << qint64(123) << 200 << "";
    QTest::newRow("other warehouse") << qint64(121) << 409 << "WH-SZ";
    QTest::newRow("deleted") << qint64(122) << 409 << "A-09-09";
    QTest::newRow("unknown") << qint64(999999) << 409 << "999999";
    QTest::newRow("zero") << qint64(0) << 409 << "";
  }
  void restockGoesOnlyToLocationsOfTheReturnsWarehouse() {
    QFETCH(qint64, location);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QJsonObject rma;
    // The first Shanghai return being received, whose restock rows above are its own or another
    // warehouse's locations.
    for (const QJsonValue& v : server->store().all("rmas"))
      if (v["status"].toString() == "RMA_RECEIVING" && v["warehouseCode"].toString() == "WH-SH") {
        rma = v.toObject();
        break;
      }
    QVERIFY(!rma.isEmpty());
    // The first line of a return being received has pieces received and not yet disposed of.
    const QJsonObject line = rma["lines"].toArray()[0].toObject();
    // Taken before settling, so the change can be checked as exactly one piece or none.
    const qint64 restocked = number(line["restockedQty"]);
    QVERIFY(number(line["receivedQty"]) - restocked >= 1);
    const QJsonObject restock{{"rmaLineId", line["id"]},
                              {"disposition", "DISPOSITION_RESTOCK"},
                              {"quantity", "1"},
                              {"targetLocationId", text(location)}};
    const Answer a = call("POST", "/app/v1/rmas/" + rma["id"].toString() + ":settle",
                          {{"lines", QJsonArray{restock}}});
    QCOMPARE(a.status, status);
    const QJsonObject after =
        server->store().find("rmas", number(rma["id"]))->value("lines").toArray()[0].toObject();
    // restockedQty grows by one only when the settlement is accepted.
    QCOMPARE(number(after["restockedQty"]), restocked + (status == 200 ? 1 : 0));
    if (status != 200) {
      QCOMPARE(a.json["reason"].toString(), QString("LOCATION_NOT_ALLOWED"));
      QVERIFY2(a.json["message"].toString().contains(reason),
               qPrintable(a.json["message"].toString()));
    }
  }

  // A stocktake made while there was stock (a queued one replayed later, say) is checked again
  // when it is validated.
  void validationChecksTheStockOfThatMoment() {
    // SKU-3002 starts with 5 at 106. The confirmed loss of 4 is not booked until validated, so a
    // transfer of 3 can still be created and validated, leaving 2. Validating the loss then finds
    // 2 < 4 and is refused. Stock stays 2 and the loss stays CONFIRMED.
    const QString first = createMove("INVENTORY_ADJUSTMENT", "SKU-3002", -4).json["id"].toString();
    QCOMPARE(call("POST", "/app/v1/stock-pickings/" + first + ":confirm").status, 200);
    const QString second = createMove("INTERNAL", "SKU-3002", 3).json["id"].toString();
    QCOMPARE(call("POST", "/app/v1/stock-pickings/" + second + ":confirm").status, 200);
    QCOMPARE(call("POST", "/app/v1/stock-pickings/" + second + ":validate").status, 200);
    const Answer late = call("POST", "/app/v1/stock-pickings/" + first + ":validate");
    QCOMPARE(late.status, 409);
    QCOMPARE(late.json["reason"].toString(), QString("STOCK_INSUFFICIENT"));
    QCOMPARE(stockAt(106, "SKU-3002"), 2);
    QCOMPARE(server->store().find("stockPickings", first.toLongLong())->value("derivedState"),
             QJsonValue("CONFIRMED"));
  }

  // A return line receives at most what it still expects; a refused receipt books nothing of
  // its lines.
  void returnReceiptStopsAtTheRemainingQuantity() {
    // The first approved return with at least two lines, so a refusal can be shown to spare a line
    // whose own amount fits.
    QJsonObject rma;
    for (const QJsonValue& v : server->store().all("rmas"))
      if (v["status"].toString() == "RMA_APPROVED" && v["lines"].toArray().size() >= 2) {
        rma = v.toObject();
        break;
      }
    QVERIFY(!rma.isEmpty());
    const QString path = "/app/v1/rmas/" + rma["id"].toString() + "/receive";
    const QJsonObject first = rma["lines"].toArray()[0].toObject();
    const QJsonObject second = rma["lines"].toArray()[1].toObject();
    auto receipt = [](const QJsonObject& line, qint64 quantity) {
      return QJsonObject{
          {"qcStatus", "QC_PASS"}, {"quantity", text(quantity)}, {"rmaLineId", line["id"]}};
    };
    const qint64 expected = number(first["expectedQty"]);
    // The batch holds 1 for the second line and 999 for the first. It is refused as a whole, so
    // the second line's receipt is not booked either.
    const Answer far =
        call("POST", path, {{"lines", QJsonArray{receipt(second, 1), receipt(first, 999)}}});
    QCOMPARE(far.status, 409);
    QVERIFY(!far.json["message"].toString().isEmpty());
    // Receiving exactly the expected quantity is accepted; any further receipt on that line, 2
    // here, is refused.
    QCOMPARE(call("POST", path, {{"lines", QJsonArray{receipt(first, expected)}}}).status, 200);
    QCOMPARE(call("POST", path, {{"lines", QJsonArray{receipt(first, 2)}}}).status, 409);
    const QJsonArray lines =
        server->store().find("rmas", number(rma["id"]))->value("lines").toArray();
    QCOMPARE(number(lines[0]["receivedQty"]), expected);
    QCOMPARE(number(lines[1]["receivedQty"]), 0);
  }

  // An unknown return is refused in both languages of the client's screens, as every refusal
  // of the server is: the returns page shows the server's message as it is.
  void unknownReturnIsSaidInBothLanguages_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // Each message gives the Chinese text, then " / ", then the English.
    QTest::newRow("by number") << QByteArray("GET") << "/app/v1/rmas/by-number/RMA-NONE-002"
                               << "退货单 RMA-NONE-002 不存在 / return RMA-NONE-002 not found";
    QTest::newRow("by id") << QByteArray("GET") << "/app/v1/rmas/987654321"
                           << "退货单不存在 / return not found";
    QTest::newRow("receipt") << QByteArray("POST") << "/app/v1/rmas/987654321/receive"
                             << "退货单不存在 / return not found";
    QTest::newRow("settlement") << QByteArray("POST") << "/app/v1/rmas/987654321:settle"
                                << "退货单不存在 / return not found";
  }
  void unknownReturnIsSaidInBothLanguages() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    // GET requests drop the body in call, so the empty lines array reaches only the POST rows.
    const Answer a = call(verb, path, {{"lines", QJsonArray{}}});
    QCOMPARE(a.status, 404);
    QTEST(a.json["message"].toString(), "message");
  }

  void everyIdOnce() {
    // Ids must be unique within each collection, not across collections.
    for (const QString& collection : server->store().collectionNames()) {
      QSet<qint64> seen;
      for (const QJsonValue& v : server->store().all(collection)) {
        const qint64 id = FakeStore::idOf(v.toObject());
        if (id <= 0) continue;  // the samples without an id that the client must leave out
        QVERIFY2(!seen.contains(id), qPrintable(collection + " " + text(id)));
        seen.insert(id);
      }
    }
  }

  // The recent movements show transfers and stocktakes before anything is posted; a confirmed
  // count task and, for a user without a tenant, no count plan at all can be seen.
  void sampleDataReachesEveryScreenState() {
    const QJsonArray recent =
        call("GET", "/app/v1/stock-pickings?pageSize=20").json["items"].toArray();
    QSet<QString> types;
    for (const QJsonValue& p : recent) types.insert(p["pickingType"].toString());
    QVERIFY(types.contains("INTERNAL"));
    QVERIFY(types.contains("INVENTORY_ADJUSTMENT"));

    QSet<QString> planStatuses;
    for (const QJsonValue& p :
         call("GET", "/app/v1/cycle-count-plans?pageSize=20").json["items"].toArray())
      planStatuses.insert(p["status"].toString());
    QVERIFY(planStatuses.contains("IN_PROGRESS"));
    QSet<QString> taskStatuses;
    // Plans 9102 and 9103 together must hold exactly these three task statuses and no others.
    for (const QString plan : {"9102", "9103"})
      for (const QJsonValue& t :
           call("GET", "/app/v1/cycle-count-tasks?planId=" + plan).json["items"].toArray())
        taskStatuses.insert(t["status"].toString());
    QCOMPARE(taskStatuses, (QSet<QString>{"PENDING", "COUNTED", "CONFIRMED"}));

    // The admin signs in without a tenant. The plan list is then expected to answer 200 with no
    // items, not to refuse.
    const QByteArray admin = signIn("admin", "admin123", "");
    const Answer none = call("GET", "/app/v1/cycle-count-plans?pageSize=20", {}, admin);
    QCOMPARE(none.status, 200);
    QVERIFY(none.json["items"].toArray().isEmpty());
  }
};

// Runs with a QCoreApplication, which is enough for the network requests and the waits on their
// replies.
QTEST_GUILESS_MAIN(TestDemoServerRules)
#include "tst_demo_server_rules.moc"
