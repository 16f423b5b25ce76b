/*
 * Drives RmaRepositoryImpl through a real ApiClient over a recording transport, checking request
 * paths, methods, bodies and Idempotency-Keys, and how replies with missing or extreme values are
 * read. Fixture declares transport, client and repository in that order because members are built
 * in declaration order and api binds to transport, repository to api. Replies or failures are set
 * on the transport before the calls, and each call is awaited with runNow. The last table checks
 * RmaLineInfo's clamped remainders directly.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <limits>

#include "api/app/service/v1/api_client.h"
#include "core/transport/http/api_exception.h"
#include "features/rma/data/rma_repository_impl.h"
#include "support/api/recording_transport.h"

namespace {

// Records the Idempotency-Key each call carries, beside what RecordingTransport records.
class KeyRecordingTransport : public RecordingTransport {
 public:
  // Logs the key before delegating, so keys gains one entry per unary call, an empty QString when
  // the call carries no key.
  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override {
    keys << meta.idempotencyKey;
    return RecordingTransport::unary(std::move(path), std::move(method), std::move(body),
                                     std::move(meta));
  }
  QStringList keys;
};

struct Fixture {
  KeyRecordingTransport transport;
  ApiClient api{transport};
  RmaRepositoryImpl repository{api};
};

// The bodies as the server reads them (kept out of the test class: moc skips a class holding
// such literals).
const QByteArray kReceiveBody =
    R"({"lines":[{"qcStatus":"QC_PASS","quantity":"2","rmaLineId":"5"},)"
    R"({"qcStatus":"QC_FAIL","quantity":"9223372036854775807","rmaLineId":"6"}]})";
// Only the restock line carries targetLocationId. Ids and quantities go as JSON strings, which is
// how qint64's maximum in kReceiveBody survives intact, and keys appear sorted as QJsonDocument
// writes them.
const QByteArray kSettleBody =
    R"({"lines":[{"disposition":"DISPOSITION_SCRAP","quantity":"1","rmaLineId":"5"},)"
    R"({"disposition":"DISPOSITION_RESTOCK","quantity":"2","rmaLineId":"6",)"
    R"("targetLocationId":"123"}]})";

// The extremes of qint64, used to check that the remainder arithmetic neither overflows nor wraps.
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

}  // namespace

// The returns repository over the return and location services.
class TestRmaRepository : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each read asks for what it names, and only the first page.
  void readsAskForTheirPaths_data() {
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("method");
    // Reads fetch only page 1: 20 returns per page, 500 locations per page.
    QTest::newRow("list") << 0 << "/app/v1/rmas?page=1&pageSize=20"
                          << "List";
    QTest::newRow("by id") << 1 << "/app/v1/rmas/42"
                           << "Get";
    // The number is percent-encoded as one path segment, so "/" becomes %2F and the space %20
    // instead of splitting the path.
    QTest::newRow("by number, one segment") << 2 << "/app/v1/rmas/by-number/RMA%2F7%20b"
                                            << "GetByNumber";
    QTest::newRow("locations") << 3 << "/app/v1/stock-locations?page=1&pageSize=500"
                               << "List";
  }
  void readsAskForTheirPaths() {
    QFETCH(int, call);
    QFETCH(QString, path);
    QFETCH(QString, method);
    Fixture f;
    switch (call) {
      case 0:
        runNow(f.repository.listRmas());
        break;
      case 1:
        runNow(f.repository.getById(42));
        break;
      case 2:
        runNow(f.repository.getByNumber(QStringLiteral("RMA/7 b")));
        break;
      default:
        runNow(f.repository.listLocations({}));
    }
    QCOMPARE(f.transport.last().method, QString("GET"));
    QCOMPARE(f.transport.last().path, path);
    QCOMPARE(f.transport.last().meta.method, method);
    // Reads send no body, and the keys list holding a single empty QString shows they carry no
    // Idempotency-Key.
    QVERIFY(!f.transport.last().body);
    QCOMPARE(f.transport.keys, QStringList{QString()});
  }

  // Missing keys take their defaults; a customer name and a status stay absent when missing; a
  // reply without items is an empty list.
  void repliesWithMissingKeys() {
    Fixture f;
    // A reply with only a total and no items gives empty lists for both returns and locations.
    f.transport.answerWith(QJsonObject{{"total", "3"}});
    QVERIFY(runNow(f.repository.listRmas()).isEmpty());
    QVERIFY(runNow(f.repository.listLocations({})).isEmpty());

    f.transport.answerWith(QJsonObject{});
    const RmaInfo bare = runNow(f.repository.getById(1));
    // An empty object reads as a default RmaInfo, with customerName and status absent rather than
    // empty.
    QCOMPARE(bare, RmaInfo{});
    QVERIFY(!bare.customerName && !bare.status && bare.lines.isEmpty());

    // The id is 2^53 + 1, which a double cannot hold exactly; reading back 9007199254740993 shows
    // the id string is parsed as an integer, not through a JSON number.
    f.transport.answerWith(QJsonObject{{"id", "9007199254740993"},
                                       {"rmaNumber", "RMA-1"},
                                       {"warehouseCode", "WH-SH"},
                                       {"partnerCode", "P-1"},
                                       {"customerName", ""},
                                       {"status", "RMA_RECEIVING"},
                                       {"remark", "not kept"},
                                       {"lines", QJsonArray{QJsonObject{{"id", "5"},
                                                                        {"skuCode", "SKU-1"},
                                                                        {"expectedQty", "4"},
                                                                        {"receivedQty", 3},
                                                                        {"lotName", "L1"}},
                                                            QJsonObject{}}}});
    const RmaInfo rma = runNow(f.repository.getByNumber(QStringLiteral("RMA-1")));
    QCOMPARE(rma.id, Q_INT64_C(9007199254740993));
    // A present but empty customerName stays present as an empty string, unlike a missing one.
    QCOMPARE(rma.customerName, std::optional<QString>(QString()));
    QCOMPARE(rma.statusWire(), std::optional<QString>("RMA_RECEIVING"));
    QCOMPARE(rma.lines.size(), 2);
    // receivedQty arrives here as a JSON number rather than a string and still reads as 3.
    QCOMPARE(rma.lines[0].receivedQty, 3);
    QCOMPARE(rma.lines[0].lotName, std::optional<QString>("L1"));
    // An empty line object reads as a default line, so a malformed entry keeps its place in the
    // list.
    QCOMPARE(rma.lines[1], RmaLineInfo{});

    f.transport.answerWith(
        QJsonObject{{"items", QJsonArray{QJsonObject{{"name", "NO-ID"}},
                                         QJsonObject{{"id", "7"},
                                                     {"name", "A-1"},
                                                     {"warehouseCode", "WH-SZ"},
                                                     {"deletedAt", "2026-01-01T00:00:00Z"}}}}});
    const QList<RmaLocationInfo> locations = runNow(f.repository.listLocations({}));
    QCOMPARE(locations.size(), 2);
    // A location without id reads as id 0 with no warehouse code; a deletedAt value marks the
    // other as deleted.
    QCOMPARE(locations[0], (RmaLocationInfo{0, "NO-ID", {}, false}));
    QCOMPARE(locations[1], (RmaLocationInfo{7, "A-1", "WH-SZ", true}));
  }

  // A receipt posts its lines in order without the return's id in the body, under the key it
  // was given; the picking's id comes back, 0 when the reply names none.
  void receivePostsLinesUnderItsKey() {
    Fixture f;
    f.transport.answerWith(QJsonObject{{"pickingId", "88"}});
    const QList<RmaReceiveLineDraft> lines{{5, 2, RmaQcStatus::pass},
                                           {6, 9223372036854775807, RmaQcStatus::fail}};
    // Return 9 goes only into the path; the reply's pickingId "88" comes back as the number 88.
    QCOMPARE(runNow(f.repository.receive(9, lines, QStringLiteral("key-1"))), 88);
    QCOMPARE(f.transport.last().method, QString("POST"));
    QCOMPARE(f.transport.last().path, QString("/app/v1/rmas/9/receive"));
    QCOMPARE(*f.transport.last().body, kReceiveBody);
    f.transport.answerWith(QJsonObject{});
    // A reply without pickingId gives 0, and the empty key is recorded as an empty QString.
    QCOMPARE(runNow(f.repository.receive(9, lines, {})), 0);
    QCOMPARE(f.transport.keys, (QStringList{"key-1", QString()}));
  }

  // A settlement writes the location only for a draft that has one: no key at all otherwise.
  void settleSendsLocationOnlyWhenSet() {
    Fixture f;
    const QList<RmaSettleLineDraft> lines{{5, RmaDisposition::scrap, 1, std::nullopt},
                                          {6, RmaDisposition::restock, 2, 123}};
    // Before any answer is set, settle yields an empty list of picking ids.
    QVERIFY(runNow(f.repository.settle(9, lines, QStringLiteral("key-2"))).isEmpty());
    // Settle puts ":settle" after the return's id, unlike receive's "/receive" segment.
    QCOMPARE(f.transport.last().path, QString("/app/v1/rmas/9:settle"));
    QCOMPARE(*f.transport.last().body, kSettleBody);
    QCOMPARE(f.transport.keys, QStringList{"key-2"});
    f.transport.answerWith(QJsonObject{{"pickingIds", QJsonArray{"3", "4"}}});
    QCOMPARE(runNow(f.repository.settle(9, lines, {})), (QList<qint64>{3, 4}));
  }

  // The server's failure reaches the caller as it was raised, and nothing is kept.
  void failuresPassUnchanged() {
    Fixture f;
    // The failure carries status 404, a message and the business category; the catch below checks
    // that message and code arrive unchanged.
    f.transport.failNextWith(std::make_exception_ptr(
        ApiException(404, QStringLiteral("退货单不存在"), ApiExceptionCategory::business)));
    try {
      runNow(f.repository.getByNumber(QStringLiteral("X")));
      // Reached only when the call returns instead of throwing.
      QFAIL("no failure");
    } catch (const ApiException& e) {
      QCOMPARE(e.message(), QString("退货单不存在"));
      QCOMPARE(e.statusCode(), std::optional<int>(404));
    }
    // The next call gets an empty list, so nothing from the failed call was kept.
    QCOMPARE(runNow(f.repository.listRmas()).size(), 0);
  }

  // What is left to receive and to settle, clamped into 0 … 2^62 without overflowing, whatever
  // the server sent.
  void remaindersAreClamped_data() {
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("disposed");
    QTest::addColumn<qint64>("toReceive");
    QTest::addColumn<qint64>("toSettle");
    const qint64 cap = kRmaRemainderCap;
    // 10 − 4 = 6 left to receive; 4 − 1 = 3 left to settle.
    QTest::newRow("plain") << qint64(10) << qint64(4) << qint64(1) << qint64(6) << qint64(3);
    // Receiving beyond expected leaves 0 to receive, and all 5 received count toward settling.
    QTest::newRow("received beyond expected")
        << qint64(3) << qint64(5) << qint64(0) << qint64(0) << qint64(5);
    // Disposing beyond received leaves 0 to settle; receiving is still 5 − 2 = 3.
    QTest::newRow("disposed beyond received")
        << qint64(5) << qint64(2) << qint64(3) << qint64(3) << qint64(0);
    // max − min would overflow qint64; the remainder is clamped to the cap instead of wrapping.
    QTest::newRow("max minus min") << kMax << kMin << qint64(0) << cap << qint64(0);
    // Received max minus disposed min overflows the same way, so to-settle is clamped to the cap.
    QTest::newRow("min minus max") << kMin << kMax << kMin << qint64(0) << cap;
    QTest::newRow("max received, min disposed") << qint64(0) << kMax << kMin << qint64(0) << cap;
    QTest::newRow("min received") << qint64(0) << kMin << qint64(0) << cap << qint64(0);
    QTest::newRow("exactly the cap") << cap << qint64(0) << qint64(0) << cap << qint64(0);
    // Expected one above the cap, with nothing received, still yields the cap.
    QTest::newRow("one above the cap") << cap + 1 << qint64(0) << qint64(0) << cap << qint64(0);
  }
  void remaindersAreClamped() {
    QFETCH(qint64, expected);
    QFETCH(qint64, received);
    QFETCH(qint64, disposed);
    QFETCH(qint64, toReceive);
    QFETCH(qint64, toSettle);
    RmaLineInfo line;
    line.expectedQty = expected;
    line.receivedQty = received;
    // Spread over all four dispositions, the extreme ones included.
    line.scrappedQty = disposed;
    QCOMPARE(line.remainingToReceive(), toReceive);
    QCOMPARE(line.remainingToSettle(), toSettle);
    // Summing the other three dispositions at qint64's maximum would overflow, yet the remainder
    // to settle must stay 0.
    line.restockedQty = kMax;
    line.reworkedQty = kMax;
    line.returnedQty = kMax;
    QCOMPARE(line.remainingToSettle(), qint64(0));
  }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication, since this test shows no window.
QTEST_GUILESS_MAIN(TestRmaRepository)
#include "tst_rma_repository.moc"
