/*
 * Tests the loading-list repository and its DTO conversions against a keyed fake transport.
 * Converted DTOs fill missing fields with defaults, box counts add with saturation, and the status
 * decides which operations are allowed. Listing fetches page 1 of 50 and filters by status on the
 * client, and each write call goes to its own "id:action" path with the expected body. Each test
 * builds a fresh Rig, whose transport answers by "METHOD path" keys and records every call, so a
 * test can check both what came back and what was sent.
 */
#include <QJsonDocument>
#include <QtTest>
#include <limits>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/loading.h"
#include "api/app/service/v1/stock_picking.h"
#include "features/loading/data/loading_dto.h"
#include "features/loading/data/loading_repository_impl.h"
#include "support/api/keyed_transport.h"
#include "support/session/await_task.h"

namespace {

// QJsonDocument gives a null document for text that is not valid JSON, and object() on that is
// empty, so bad text turns into an empty object rather than an error.
QJsonObject parse(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// Key prefix in the transport's answer table; a test appends the query string when the repository
// is expected to send one.
const QString kListPath = QStringLiteral("GET /app/v1/loading-lists");

// Four lists as the server sends them: one without status or lines.
const QByteArray kFourLists = R"({"items":[
  {"id":"1","loadingNumber":"LD-1","status":"CANCELLED"},
  {"id":"2","loadingNumber":"LD-2"},
  {"id":"3","loadingNumber":"LD-3","status":"HANDOVER"},
  {"id":"4","loadingNumber":"LD-4","status":"CANCELLED"}],"total":"4"})";

// Members are constructed in declaration order and each takes the one above by reference, so the
// transport must come before api and api before repository.
struct Rig {
  KeyedTransport transport;
  ApiClient api{transport};
  LoadingRepositoryImpl repository{api};
};

// Reduces lists to their loading numbers, in order, so data rows can state the expected result as
// plain strings.
QStringList numbers(const QList<LoadingListInfo>& lists) {
  QStringList out;
  for (const LoadingListInfo& list : lists) out << list.loadingNumber;
  return out;
}

}  // namespace

class TestLoadingRepository : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void modelsTakeDefaultsForMissingFields() {
    // A DTO with no fields set converts to exactly the default model, whose status reads
    // "LOADING", so a list the server sends without status counts as still loading.
    const LoadingListInfo empty = loading_dto::fromDto(LoadingServiceV1LoadingList());
    QCOMPARE(empty, LoadingListInfo());
    QCOMPARE(empty.status, QStringLiteral("LOADING"));
    QVERIFY(empty.lines.isEmpty());
    QCOMPARE(empty.totalBoxes(), 0);
    // Lines convert the same way: an empty line DTO gives a default line.
    QCOMPARE(loading_dto::fromDto(LoadingServiceV1LoadingListLine()), LoadingLineInfo());
    // A picking without type or state must read as "", which the scan checks refuse.
    const ScannedPicking picking = loading_dto::fromDto(InventoryServiceV1StockPicking());
    QCOMPARE(picking, ScannedPicking());
    QVERIFY(picking.pickingType.isEmpty() && picking.state.isEmpty());
  }

  // A list's boxes add up within the range of their count, whatever the server sends.
  void totalBoxesSaturate_data() {
    // Each row sets one line per entry, and the total must equal the running sum clamped to the
    // int range at every step.
    QTest::addColumn<QList<int>>("boxes");
    QTest::addColumn<int>("total");
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    QTest::newRow("plain") << QList<int>{3, 4} << 7;
    // kMax + 2 would overflow int, so the sum stops at kMax.
    QTest::newRow("largest and 2") << QList<int>{kMax, 2} << kMax;
    // Clamping happens at each addition, not on the true sum: kMax + 2 clamps to kMax, and then -3
    // gives kMax - 3, where the unclamped sum would be kMax - 1.
    QTest::newRow("back from the top") << QList<int>{kMax, 2, -3} << kMax - 3;
    // kMin - 1 would wrap below the range, so the sum stays at kMin.
    QTest::newRow("below the bottom") << QList<int>{kMin, -1} << kMin;
  }
  // Only boxCount is set on each line; every other field keeps its default, so the total depends
  // on the counts alone.
  void totalBoxesSaturate() {
    QFETCH(QList<int>, boxes);
    QFETCH(int, total);
    LoadingListInfo list;
    for (int count : boxes) {
      LoadingLineInfo line;
      line.boxCount = count;
      list.lines.append(line);
    }
    QCOMPARE(list.totalBoxes(), total);
  }

  void fullRecordIsRead() {
    // The server sends ids as JSON strings ("7", "11", "21"), and the conversion must turn them
    // into integers.
    const LoadingListInfo list = loading_dto::fromDto(
        LoadingServiceV1LoadingList::fromJson(parse(R"({"id":"7","loadingNumber":"LD-7",
        "warehouseCode":"WH1","vehicleNo":"B-1","carrierCode":"SF","driverName":"Li",
        "driverPhone":"139","status":"HANDOVER","handoverTo":"Wang","handoverAt":"2026-12-01 10:00",
        "remark":"r","lines":[{"id":"11","pickingId":"21","pickingNumber":"OUT-1",
        "partnerCode":"P1","boxCount":3},{"id":"12","pickingId":"22","boxCount":4}]})")));
    QCOMPARE(list.id, 7);
    QCOMPARE(list.status, QStringLiteral("HANDOVER"));
    QCOMPARE(list.handoverAt, QStringLiteral("2026-12-01 10:00"));
    QCOMPARE(list.lines.size(), 2);
    // Line fields in aggregate order: id, pickingId, pickingNumber, partnerCode, boxCount; the
    // second line has no number or partner and is not compared field by field.
    QCOMPARE(list.lines[0], (LoadingLineInfo{11, 21, "OUT-1", "P1", 3}));
    // 3 + 4 boxes over the two lines.
    QCOMPARE(list.totalBoxes(), 7);
    const ScannedPicking picking = loading_dto::fromDto(InventoryServiceV1StockPicking::fromJson(
        parse(R"({"id":"5","pickingNumber":"OUT-5","pickingType":"OUTGOING",
        "derivedState":"PACKED","fromWarehouseCode":"WH2","partnerCode":"P9"})")));
    // The JSON key "derivedState" fills the picking's state, the fourth field, and
    // "fromWarehouseCode" fills the warehouse.
    QCOMPARE(picking, (ScannedPicking{5, "OUT-5", "OUTGOING", "PACKED", "WH2", "P9"}));
  }

  // Only LOADING and LOADED open any operation; finished, cancelled and unknown statuses such as
  // ARCHIVED allow none.
  void operationsByStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("allowed");
    QTest::newRow("loading") << "LOADING"
                             << "edit,mark,cancel";
    QTest::newRow("loaded") << "LOADED"
                            << "handover,cancel";
    QTest::newRow("handover") << "HANDOVER"
                              << "";
    QTest::newRow("cancelled") << "CANCELLED"
                               << "";
    QTest::newRow("unknown") << "ARCHIVED"
                             << "";
  }
  // The allowed flags are joined in a fixed order, so each row compares one string, and an empty
  // string means nothing is allowed.
  void operationsByStatus() {
    QFETCH(QString, status);
    const LoadingOperations ops = LoadingOperations::forStatus(status);
    QStringList allowed;
    if (ops.editLines) allowed << "edit";
    if (ops.markLoaded) allowed << "mark";
    if (ops.handover) allowed << "handover";
    if (ops.cancel) allowed << "cancel";
    QTEST(allowed.join(','), "allowed");
  }

  // The status filter works on the client over the first page; the request never carries it.
  void statusFilterIsClientSide_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("numbers");
    // A null status and an empty one both mean no filter.
    QTest::newRow("all") << QString() << QStringList{"LD-1", "LD-2", "LD-3", "LD-4"};
    QTest::newRow("empty keeps all") << QString("") << QStringList{"LD-1", "LD-2", "LD-3", "LD-4"};
    QTest::newRow("cancelled") << "CANCELLED" << QStringList{"LD-1", "LD-4"};
    // LD-2 arrives without status and converts to LOADING, so it is the only match.
    QTest::newRow("no status reads as loading") << "LOADING" << QStringList{"LD-2"};
    QTest::newRow("none match") << "LOADED" << QStringList{};
  }
  void statusFilterIsClientSide() {
    QFETCH(QString, status);
    Rig rig;
    // Answers are keyed both with and without the query, so the listing gets data whatever path it
    // asks for, and the checks below then pin the request down to the paged one.
    rig.transport.answers[kListPath + "?page=1&pageSize=50"] = parse(kFourLists);
    rig.transport.answers[kListPath] = parse(kFourLists);
    QTEST(numbers(awaitTask(rig.repository.listLoadingLists(status))), "numbers");
    // Exactly one request: filtering never triggers a second fetch.
    QCOMPARE(rig.transport.calls.size(), 1);
    QVERIFY(!rig.transport.calls[0].path.contains("status", Qt::CaseInsensitive));
    QVERIFY(rig.transport.calls[0].path.contains("pageSize=50"));
  }

  // No answer is keyed for the path, and the listing still completes and yields no lists rather
  // than failing.
  void listWithoutItemsIsEmpty() {
    Rig rig;
    QVERIFY(awaitTask(rig.repository.listLoadingLists()).isEmpty());
  }

  // With no answer, the reply carries no loadingList, so the repository raises its own
  // ApiException with category unknown and no HTTP status.
  void emptyCreateReplyFails() {
    Rig rig;
    try {
      (void)awaitTask(rig.repository.createLoadingList("", "", "", {1}, "", "", "WH1"));
      QFAIL("no failure");
    } catch (const ApiException& e) {
      QCOMPARE(e.message(), QStringLiteral("create loading list returned empty"));
      QCOMPARE(e.category(), ApiExceptionCategory::unknown);
      QVERIFY(!e.statusCode());
    }
  }

  // Empty texts go out as they are: the server sees all seven keys.
  void createSendsAllSevenKeys() {
    Rig rig;
    // The created list comes back wrapped under "loadingList", and its string id "9" must convert
    // to 9.
    rig.transport.answers["POST /app/v1/loading-lists"] =
        parse(R"({"loadingList":{"id":"9","loadingNumber":"LD-9"}})");
    const LoadingListInfo created =
        awaitTask(rig.repository.createLoadingList("", "", "", {4, 5}, "", "", "WH1"));
    QCOMPARE(created.id, 9);
    QCOMPARE(rig.transport.lines(), QStringList{"POST /app/v1/loading-lists"});
    const QJsonObject body = parse(rig.transport.calls[0].body);
    // Seven keys: the five empty texts, warehouseCode and pickingIds.
    QCOMPARE(body.size(), 7);
    for (const char* key : {"carrierCode", "driverName", "driverPhone", "remark", "vehicleNo"})
      QCOMPARE(body.value(key), QJsonValue(""));
    QCOMPARE(body.value("warehouseCode"), QJsonValue("WH1"));
    QCOMPARE(body.value("pickingIds").toArray().size(), 2);
  }

  // The slash and the space are percent-encoded as %2F and %20, so "OUT/2026 1" stays a single
  // path segment instead of splitting the route.
  void lookupSendsNumberAsOneSegment() {
    Rig rig;
    (void)awaitTask(rig.repository.lookupPicking("OUT/2026 1"));
    QCOMPARE(rig.transport.lines(),
             QStringList{"GET /app/v1/stock-pickings/by-number/OUT%2F2026%201"});
  }

  void unknownPickingKeepsServerStatus() {
    Rig rig;
    // The transport fails every call with this exception, and the repository must pass the 404
    // status through to the caller unchanged.
    rig.transport.failure = ApiException(404, "not found", ApiExceptionCategory::business);
    try {
      (void)awaitTask(rig.repository.lookupPicking("NOPE"));
      QFAIL("no failure");
    } catch (const ApiException& e) {
      QCOMPARE(e.statusCode(), std::optional<int>(404));
    }
  }

  void operationsCallTheirPaths() {
    Rig rig;
    // Only remove-line gets an answer, because its returned list is the one checked; the other
    // calls complete without one.
    rig.transport.answers["POST /app/v1/loading-lists/3:remove-line"] =
        parse(R"({"id":"3","lines":[]})");
    (void)awaitTask(rig.repository.getLoadingList(3));
    (void)awaitTask(rig.repository.addLines(3, {8}));
    QVERIFY(awaitTask(rig.repository.removeLine(3, 12)).lines.isEmpty());
    awaitTask(rig.repository.markLoaded(3));
    awaitTask(rig.repository.handover(3, "Wang", ""));
    awaitTask(rig.repository.cancel(3));
    QCOMPARE(
        rig.transport.lines(),
        (QStringList{
            "GET /app/v1/loading-lists/3", "POST /app/v1/loading-lists/3:add-lines",
            "POST /app/v1/loading-lists/3:remove-line", "POST /app/v1/loading-lists/3:mark-loaded",
            "POST /app/v1/loading-lists/3:handover", "POST /app/v1/loading-lists/3:cancel"}));
    // Calls in order: 0 get, 1 add-lines, 2 remove-line, 3 mark-loaded, 4 handover, 5 cancel;
    // add-lines sends the one id as an array.
    QCOMPARE(parse(rig.transport.calls[1].body).value("pickingIds").toArray().size(), 1);
    // Going through QVariant reads lineId as 12 whether it was sent as a JSON number or as a
    // string.
    QCOMPARE(parse(rig.transport.calls[2].body).value("lineId").toVariant().toLongLong(), 12);
    QCOMPARE(parse(rig.transport.calls[4].body).value("handoverTo"), QJsonValue("Wang"));
  }
};

// No window is needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLoadingRepository)
#include "tst_loading_repository.moc"
