/*
 * Tests that drive WmsRepositoryImpl over a fake transport and check three things: the routes and
 * bodies it sends, the idempotency keys it uses, and how each transport failure becomes a failure
 * type or a queued outbox record. Rig wires a StepTransport, an ApiClient, an outbox service built
 * by OutboxFixture and the repository, then registers the WMS outbox handlers on that service.
 * restart() rebuilds the service and repository over the same fixture, which acts as a new start.
 * StepTransport fails chosen calls by matching text in "METHOD path", so a posting can be stopped
 * at its create, confirm or validate step. stepsOf() gives the three picking calls a posting
 * should make. The offline and crash cases then drain the outbox and check that the replay goes on
 * from the stored step under the same keys.
 */
#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/errors/not_kept_failure.h"
#include "features/wms/data/wms_dto.h"
#include "features/wms/data/wms_repository_impl.h"
#include "features/wms/domain/wms_failure.h"
#include "l10n/s.h"
#include "support/api/keyed_transport.h"
#include "support/api/scripted_transport.h"
#include "support/async/destroyed_in_place.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"

namespace {

// Invalid JSON, or JSON that is not an object, yields an empty object, because
// QJsonDocument::fromJson returns a null document.
QJsonObject parse(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// Answers by route like KeyedTransport; calls whose "METHOD path" contains one of `failing`
// fail with `stepFailure`.
class StepTransport : public KeyedTransport {
 public:
  // onCall is told first, so a hook also sees calls that are about to fail. The match is a
  // substring test: ":validate" matches "POST /app/v1/stock-pickings/77:validate", while ":create"
  // matches nothing, because the create route carries no step suffix.
  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override {
    const QString line = method + QLatin1Char(' ') + path;
    if (onCall) onCall(line);
    for (const QString& part : failing)
      if (line.contains(part)) {
        // The failing call is recorded here because it never reaches KeyedTransport::unary.
        // postings() and the call counts in the tests therefore include the step that failed.
        calls << Call{method, path, body.value_or(QByteArray()), meta.idempotencyKey};
        throw stepFailure;
      }
    co_return co_await KeyedTransport::unary(path, method, body, meta);
  }
  QStringList failing;
  // The default is a network failure with no status. The tests that expect a stopped posting to be
  // queued rely on this category.
  ApiException stepFailure{std::nullopt, "x", ApiExceptionCategory::network};
  // Told "METHOD path" as each call starts.
  std::function<void(const QString&)> onCall;
};

const QString kWarehouses = QStringLiteral("GET /app/v1/warehouses?noPaging=true");
const QString kCreate = QStringLiteral("POST /app/v1/stock-pickings");
// WH-SH has receiving location 106, WH-SZ has 201 but no name, and WH-BJ has no location. The
// tests use WH-BJ, and the unlisted WH-XX, as warehouses without a location.
const QByteArray kWarehouseReply = R"({"items":[
    {"code":"WH-SH","name":"Shanghai","receivingLocationId":"106"},
    {"code":"WH-SZ","receivingLocationId":"201"},
    {"code":"WH-BJ","name":"Beijing"}]})";

// Returns the what() text of any std::exception thrown while the task runs, or "none" if it
// completes. The tests compare this text with failure class names.
template <class Run>
QString failureName(Run run) {
  try {
    awaitTask(run());
  } catch (const std::exception& e) {
    return QString::fromLatin1(e.what());
  }
  return QStringLiteral("none");
}

// Members are destroyed in reverse order, so the repository, which holds *outbox, goes before the
// service, and api, which holds transport, goes before transport.
struct Rig {
  Rig() {
    transport.answers[kWarehouses] = parse(kWarehouseReply);
    transport.answers[kCreate] = parse(R"({"id":"77"})");
    restart();
  }
  // The repository is reset first because it still refers to the old service, which the next
  // assignment destroys. init() must finish before the repository and its handlers are attached.
  void restart() {
    repository.reset();
    outbox = fixture.makeService();
    awaitTask(outbox->init());
    repository =
        std::make_unique<WmsRepositoryImpl>(std::make_unique<WmsRemoteDataSource>(api), *outbox);
    registerWmsOutboxHandlers(*outbox, *repository);
  }
  QList<OutboxOp> stored() { return fixture.probe().ops(); }
  // "METHOD path [key]" of every picking call, in order.
  QStringList postings() const {
    QStringList out;
    for (const KeyedTransport::Call& c : transport.calls)
      if (c.path.startsWith(QLatin1String("/app/v1/stock-pickings")))
        out << c.method + QLatin1Char(' ') + c.path + QLatin1Char(' ') + c.idempotencyKey;
    return out;
  }

  OutboxFixture fixture;
  StepTransport transport;
  ApiClient api{transport};
  std::unique_ptr<OutboxService> outbox;
  std::unique_ptr<WmsRepositoryImpl> repository;
};

// The three steps of posting picking 77, with their keys derived from `key`.
QStringList stepsOf(const QString& key, int from = 0) {
  const QStringList all{"POST /app/v1/stock-pickings " + key + ":create",
                        "POST /app/v1/stock-pickings/77:confirm " + key + ":confirm",
                        "POST /app/v1/stock-pickings/77:validate " + key + ":validate"};
  return all.mid(from);
}

}  // namespace

// Each slot ending in _data supplies rows for the slot of the same name without that suffix.
class TestWmsRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void warehouseInfos();
  void receivingLocationCache();
  void queriesAreEscaped_data();
  void queriesAreEscaped();
  void onlyTheExactQuantCounts();
  void stocktakeSteps_data();
  void stocktakeSteps();
  void transferBody();
  void transferWithoutLocationSendsNothing_data();
  void transferWithoutLocationSendsNothing();
  void failures_data();
  void failures();
  void offlinePostingsAreEachKept();
  void postingNeitherSentNorKeptSaysSo();
  void payloadRoundTrips_data();
  void payloadRoundTrips();
  void unreadablePayloadIsDropped_data();
  void unreadablePayloadIsDropped();
  void continuesWhereItStopped_data();
  void continuesWhereItStopped();
  void replayNeverQueuesAgain();
  void goneLocationIsLookedUpAgain();
  void crashBetweenStepsIsFinishedAtTheNextStart_data();
  void crashBetweenStepsIsFinishedAtTheNextStart();
  void answersAfterTheSourceWent();
};

// Entries whose code is missing or empty are dropped. An empty or missing name falls back to the
// code, so {"code":"B"} becomes {"B","B"}, and an empty response gives an empty list.
void TestWmsRepository::warehouseInfos() {
  const auto reply = InventoryServiceV1ListWarehouseResponse::fromJson(parse(R"({"items":[
      {"code":"A","name":"甲仓"},{"name":"no code"},{"code":"","name":"empty"},
      {"code":"B"},{"code":"C","name":""}]})"));
  QCOMPARE(WmsRemoteDataSource::toWarehouseInfos(reply),
           (QList<WarehouseInfo>{{"A", "甲仓"}, {"B", "B"}, {"C", "C"}}));
  QVERIFY(WmsRemoteDataSource::toWarehouseInfos({}).isEmpty());
}

// A warehouse the server does not list, or lists without a receiving location, is remembered
// as having none: later look-ups make no call. A failed listing remembers nothing.
void TestWmsRepository::receivingLocationCache() {
  Rig rig;
  for (const char* code : {"WH-XX", "WH-BJ", "WH-XX", "WH-BJ"})
    QCOMPARE(awaitTask(rig.repository->findInventory(QLatin1String(code), "SKU")), std::nullopt);
  QCOMPARE(rig.transport.lines(), (QStringList{kWarehouses, kWarehouses}));

  rig.transport.calls.clear();
  rig.transport.failing = {kWarehouses};
  QCOMPARE(failureName([&] { return rig.repository->findInventory("WH-SH", "SKU"); }),
           QStringLiteral("WmsNetworkFailure"));
  rig.transport.failing.clear();
  awaitTask(rig.repository->findInventory("WH-SH", "SKU"));
  awaitTask(rig.repository->findInventory("WH-SH", "SKU"));
  QCOMPARE(rig.transport.lines().count(kWarehouses), 2);

  // The workbench's reload looks every warehouse up again.
  rig.repository->forgetReceivingLocations();
  rig.transport.calls.clear();
  awaitTask(rig.repository->findInventory("WH-BJ", "SKU"));
  QCOMPARE(rig.transport.lines(), QStringList{kWarehouses});
}

// A quote or backslash in the SKU is escaped inside the JSON query string. The SKU therefore stays
// one productCode value and cannot add its own locationId key.
void TestWmsRepository::queriesAreEscaped_data() {
  QTest::addColumn<QString>("sku");
  QTest::addColumn<QString>("quantQuery");
  QTest::addColumn<QString>("lotQuery");
  QTest::newRow("plain") << "SKU-1"
                         << R"({"locationId":106,"productCode":"SKU-1"})"
                         << R"({"skuCode":"SKU-1"})";
  QTest::newRow("quote") << R"(A","locationId":1)"
                         << R"({"locationId":106,"productCode":"A\",\"locationId\":1"})"
                         << R"({"skuCode":"A\",\"locationId\":1"})";
  QTest::newRow("backslash") << R"(A\)"
                             << R"({"locationId":106,"productCode":"A\\"})"
                             << R"({"skuCode":"A\\"})";
}
// The calls arrive in this order: call 0 is the warehouse listing, call 1 is the quant query at
// WH-SH's location 106, and call 2 is the lot query, which needs no warehouse. FullyDecoded
// compares the query as plain JSON text.
void TestWmsRepository::queriesAreEscaped() {
  QFETCH(QString, sku);
  Rig rig;
  awaitTask(rig.repository->findInventory("WH-SH", sku));
  awaitTask(rig.repository->fetchLots(sku));
  const QUrlQuery quant(rig.transport.calls[1].path.section('?', 1));
  QVERIFY(rig.transport.calls[1].path.startsWith("/app/v1/stock-quants?"));
  QCOMPARE(quant.queryItemValue("noPaging"), QStringLiteral("true"));
  QTEST(quant.queryItemValue("query", QUrl::FullyDecoded), "quantQuery");
  const QUrlQuery lots(rig.transport.calls[2].path.section('?', 1));
  QCOMPARE(lots.queryItemValue("pageSize"), QStringLiteral("50"));
  QTEST(lots.queryItemValue("query", QUrl::FullyDecoded), "lotQuery");
}

// Only the quant at the receiving location whose code is exactly the SKU is the SKU's stock.
void TestWmsRepository::onlyTheExactQuantCounts() {
  Rig rig;
  // The answer is keyed by the exact percent-encoded route the repository requests for this SKU at
  // location 106.
  rig.transport.answers
      [R"(GET /app/v1/stock-quants?noPaging=true&query=%7B%22locationId%22%3A106%2C%22productCode%22%3A%22sku-1%22%7D)"] =
      parse(R"({"items":[{"id":"1","locationId":"101","productCode":"sku-1","quantity":"9"},
                         {"id":"2","locationId":"106","productCode":"SKU-1","quantity":"8"},
                         {"id":"3","locationId":"106","productCode":"sku-1","quantity":"7"}]})");
  QCOMPARE(awaitTask(rig.repository->findInventory("WH-SH", "sku-1")),
           (InventoryInfo{3, "sku-1", 7, false}));
  // When no quant answer is keyed, the look-up yields nullopt.
  rig.transport.answers.clear();
  rig.transport.answers[kWarehouses] = parse(kWarehouseReply);
  QCOMPARE(awaitTask(rig.repository->findInventory("WH-SH", "sku-1")), std::nullopt);
  // Fields the server leaves out read as their defaults.
  QCOMPARE(wms_dto::fromDto(InventoryServiceV1StockQuant{}), (InventoryInfo{0, "", 0, false}));
  QCOMPARE(wms_dto::fromDto(InventoryServiceV1StockLot{}),
           (LotInfo{"", std::nullopt, 0, "LOT_NORMAL"}));
  QCOMPARE(wms_dto::fromDto(InventoryServiceV1StockPicking{}), (PickingRecord{"", "", ""}));
}

// The picking id is accepted as text or as a number. A missing or non-numeric id fails after the
// create call alone.
void TestWmsRepository::stocktakeSteps_data() {
  QTest::addColumn<qint64>("diff");
  QTest::addColumn<QByteArray>("createReply");
  QTest::addColumn<QString>("failure");
  QTest::addColumn<int>("calls");
  QTest::newRow("gain, id as text") << qint64(5) << QByteArray(R"({"id":"77"})") << "none" << 3;
  QTest::newRow("loss, id as number") << qint64(-3) << QByteArray(R"({"id":77})") << "none" << 3;
  QTest::newRow("no id") << qint64(5) << QByteArray("{}") << "created picking missing id" << 1;
  QTest::newRow("id not a number")
      << qint64(5) << QByteArray(R"({"id":"x7"})") << "created picking missing id" << 1;
}
// Create, confirm, validate in order, each with its own key; a create answered without a
// usable id sends nothing more and queues nothing.
void TestWmsRepository::stocktakeSteps() {
  QFETCH(qint64, diff);
  QFETCH(QByteArray, createReply);
  Rig rig;
  rig.transport.answers[kCreate] = parse(createReply);
  QTEST(failureName([&] {
          return rig.repository->submitStocktake({"WH-SH", "SKU-1", diff});
        }),
        "failure");
  QTEST(int(rig.transport.calls.size()), "calls");
  const QString key = rig.transport.calls[0].idempotencyKey.section(':', 0, 0);
  QVERIFY(!key.isEmpty());
  QCOMPARE(rig.postings(), stepsOf(key).mid(0, rig.transport.calls.size()));
  QCOMPARE(
      QString::fromUtf8(rig.transport.calls[0].body),
      QStringLiteral(
          R"({"data":{"fromWarehouseCode":"WH-SH","moves":[{"plannedQuantity":"%1","productCode":"SKU-1"}],"pickingType":"INVENTORY_ADJUSTMENT"}})")
          .arg(diff));
  QVERIFY(rig.stored().isEmpty());
}

// Two listings come before the create, one for the source warehouse and one for the destination.
// The body carries location ids 106 and 201 and the quantity as text, but no warehouse codes.
void TestWmsRepository::transferBody() {
  Rig rig;
  awaitTask(rig.repository->submitInternalTransfer({"WH-SH", "WH-SZ", "SKU-1", 4}));
  QCOMPARE(rig.transport.lines().mid(0, 3), (QStringList{kWarehouses, kWarehouses, kCreate}));
  QCOMPARE(
      QString::fromUtf8(rig.transport.calls[2].body),
      QStringLiteral(
          R"({"data":{"moves":[{"destinationLocationId":"201","plannedQuantity":"4","productCode":"SKU-1","sourceLocationId":"106"}],"pickingType":"INTERNAL"}})"));
  QCOMPARE(rig.postings().size(), 3);
}

// The first row names a listed warehouse without a location. The second names a warehouse the
// listing omits.
void TestWmsRepository::transferWithoutLocationSendsNothing_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::newRow("destination has none") << "WH-SH"
                                        << "WH-BJ";
  QTest::newRow("source not listed") << "WH-XX"
                                     << "WH-SZ";
}
// Refused as invalid input (the user is told the transfer failed), never queued.
void TestWmsRepository::transferWithoutLocationSendsNothing() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  Rig rig;
  QCOMPARE(failureName([&] {
             return rig.repository->submitInternalTransfer({from, to, "S", 1});
           }),
           QStringLiteral("WmsInvalidInputFailure"));
  // Listings may have been made, but no picking call was.
  QVERIFY(rig.postings().isEmpty());
  QVERIFY(rig.stored().isEmpty());
}

// Only a network or server failure queues a posting; reads and freezing never queue.
void TestWmsRepository::failures_data() {
  QTest::addColumn<int>("status");
  QTest::addColumn<int>("category");
  QTest::addColumn<QString>("readFailure");
  QTest::addColumn<QString>("postFailure");
  using C = ApiExceptionCategory;
  QTest::newRow("409") << 409 << int(C::business) << "WmsInvalidInputFailure"
                       << "WmsInvalidInputFailure";
  QTest::newRow("404") << 404 << int(C::business) << "WmsInvalidInputFailure"
                       << "WmsInvalidInputFailure";
  QTest::newRow("401") << 401 << int(C::auth) << "WmsUnauthorizedFailure"
                       << "WmsUnauthorizedFailure";
  QTest::newRow("time-out") << 0 << int(C::network) << "WmsNetworkFailure"
                            << "WmsQueuedOfflineFailure";
  QTest::newRow("503") << 503 << int(C::server) << "WmsNetworkFailure"
                       << "WmsQueuedOfflineFailure";
  QTest::newRow("unknown") << 0 << int(C::unknown) << "WmsUnknownFailure"
                           << "WmsUnknownFailure";
}
// Freezing and unfreezing are checked with the reads, and stored() must still be empty before the
// postings run.
void TestWmsRepository::failures() {
  QFETCH(int, status);
  QFETCH(int, category);
  QFETCH(QString, readFailure);
  QFETCH(QString, postFailure);
  Rig rig;
  awaitTask(rig.repository->findInventory("WH-SZ", "S"));  // the locations are known
  rig.transport.failure = ApiException(status ? std::optional<int>(status) : std::nullopt, "x",
                                       ApiExceptionCategory(category));
  QCOMPARE(failureName([&] { return rig.repository->listWarehouses(); }), readFailure);
  QCOMPARE(failureName([&] { return rig.repository->fetchLots("S"); }), readFailure);
  QCOMPARE(failureName([&] { return rig.repository->listPickings(); }), readFailure);
  QCOMPARE(failureName([&] { return rig.repository->freezeQuant(3); }), readFailure);
  QCOMPARE(failureName([&] { return rig.repository->unfreezeQuant(3); }), readFailure);
  QVERIFY(rig.stored().isEmpty());
  QCOMPARE(failureName([&] {
             return rig.repository->submitStocktake({"WH-SZ", "S", 2});
           }),
           postFailure);
  QCOMPARE(failureName([&] {
             return rig.repository->submitInternalTransfer({"WH-SZ", "WH-SH", "S", 2});
           }),
           postFailure);
  // Only the queued-offline rows store records: the stocktake first, then the transfer.
  const bool queues = postFailure == QLatin1String("WmsQueuedOfflineFailure");
  QCOMPARE(rig.stored().size(), queues ? 2 : 0);
  if (queues) QCOMPARE(rig.fixture.storedKinds(), (QStringList{"wms.stocktake", "wms.transfer"}));
}

// Each stocktake made offline is its own record, for two SKUs as for one.
void TestWmsRepository::offlinePostingsAreEachKept() {
  Rig rig;
  rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
  for (const auto& [sku, diff] : QList<QPair<QString, int>>{{"A", 1}, {"B", 2}, {"A", 3}, {"A", 3}})
    QCOMPARE(failureName([&] {
               return rig.repository->submitStocktake({"WH-SH", sku, diff});
             }),
             QStringLiteral("WmsQueuedOfflineFailure"));
  QCOMPARE(rig.stored().size(), 4);
  QCOMPARE(rig.stored()[1].payload,
           QStringLiteral(R"({"diff":2,"productCode":"B","warehouseCode":"WH-SH"})"));
}

// Offline, with the queue's file held by another program: the stocktake can be neither sent nor
// kept, and says exactly that, not that it was queued nor that it merely failed.
void TestWmsRepository::postingNeitherSentNorKeptSaysSo() {
  Rig rig;
  rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
  rig.fixture.probe().exec("BEGIN EXCLUSIVE");
  QCOMPARE(failureName([&] {
             return rig.repository->submitStocktake({"WH-SH", "A", 1});
           }),
           QStringLiteral("NotKeptFailure"));
  rig.fixture.probe().exec("ROLLBACK");
  QVERIFY(rig.stored().isEmpty());
  QCOMPARE(S::of().byKey(NotKeptFailure::messageKey()), S::of().outboxNotKept());
}

// Each row is a step the posting can have reached. The "from the start" row pairs Step::none with
// picking id 0.
void TestWmsRepository::payloadRoundTrips_data() {
  QTest::addColumn<int>("reached");
  QTest::newRow("from the start") << int(PostingProgress::Step::none);
  QTest::newRow("created") << int(PostingProgress::Step::created);
  QTest::newRow("confirmed") << int(PostingProgress::Step::confirmed);
}
// 9007199254740993 is 2^53+1, which a double cannot hold exactly. The equality checks therefore
// also show these values survive the trip through JSON text without rounding. The SKU mixes
// non-ASCII text with quotes, and "reached" is written only once some step is reached.
void TestWmsRepository::payloadRoundTrips() {
  QFETCH(int, reached);
  const PostingProgress progress{PostingProgress::Step(reached),
                                 reached ? qint64(9007199254740993) : 0};
  const StocktakeDraft stocktake{"WH-SH", "库存-\"1\"", -9007199254740993};
  const InternalTransferDraft transfer{"WH-SH", "WH-SZ", "SKU", 12};
  const QJsonObject s = WmsRepositoryImpl::stocktakePayload(stocktake, progress);
  const QJsonObject t = WmsRepositoryImpl::transferPayload(transfer, progress);
  // Through the text the queue keeps.
  const QJsonObject s2 = parse(QJsonDocument(s).toJson());
  const QJsonObject t2 = parse(QJsonDocument(t).toJson());
  QCOMPARE(WmsRepositoryImpl::readStocktake(s2), stocktake);
  QCOMPARE(WmsRepositoryImpl::readTransfer(t2), transfer);
  QCOMPARE(WmsRepositoryImpl::readProgress(s2), progress);
  QCOMPARE(WmsRepositoryImpl::readProgress(t2), progress);
  QCOMPARE(s2.contains("reached"), reached != 0);
}

// Each row is a record the handlers cannot read: diff missing, diff as text, a step name they do
// not know, or a fractional quantity.
void TestWmsRepository::unreadablePayloadIsDropped_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("payload");
  QTest::newRow("no diff") << "wms.stocktake"
                           << R"({"warehouseCode":"A","productCode":"B"})";
  QTest::newRow("diff as text") << "wms.stocktake"
                                << R"({"warehouseCode":"A","productCode":"B","diff":"1"})";
  QTest::newRow("unknown step")
      << "wms.stocktake"
      << R"({"warehouseCode":"A","productCode":"B","diff":1,"reached":"packed","pickingId":7})";
  QTest::newRow("quantity fraction")
      << "wms.transfer"
      << R"({"fromWarehouseCode":"A","toWarehouseCode":"B","productCode":"C","plannedQuantity":1.5})";
}
// The record is inserted through the probe, bypassing the repository. The drain still reports
// success, and the record ends up dropped without any call being sent.
void TestWmsRepository::unreadablePayloadIsDropped() {
  QFETCH(QString, kind);
  QFETCH(QString, payload);
  Rig rig;
  OutboxOp op;
  op.id = QStringLiteral("a1");
  op.kind = kind;
  op.payload = payload;
  op.createdAt = QDateTime::currentDateTime();
  op.userId = 7;
  rig.fixture.probe().insert(op);
  QVERIFY(awaitTask(rig.outbox->drain()));
  QVERIFY(rig.transport.calls.isEmpty());
  QCOMPARE(rig.fixture.droppedRecords().size(), 1);
}

// The progress text is spliced into the expected payload. A failure at create leaves no progress
// fields.
void TestWmsRepository::continuesWhereItStopped_data() {
  QTest::addColumn<QString>("failingStep");
  QTest::addColumn<int>("done");  // steps done before the failure
  QTest::addColumn<QString>("progress");
  QTest::newRow("create") << ":create" << 0 << "";
  QTest::newRow("confirm") << ":confirm" << 1 << R"(,"pickingId":77,"reached":"created")";
  QTest::newRow("validate") << ":validate" << 2 << R"(,"pickingId":77,"reached":"confirmed")";
}
// A posting that stops part-way is queued with the step it reached, and its replay (after a
// restart) goes on from there under the same keys instead of making another picking.
void TestWmsRepository::continuesWhereItStopped() {
  QFETCH(QString, failingStep);
  QFETCH(int, done);
  QFETCH(QString, progress);
  Rig rig;
  rig.transport.failing = {failingStep == ":create" ? kCreate : failingStep};
  QCOMPARE(failureName([&] {
             return rig.repository->submitStocktake({"WH-SH", "SKU-1", -2});
           }),
           QStringLiteral("WmsQueuedOfflineFailure"));
  QCOMPARE(rig.stored().size(), 1);
  const QString key = rig.stored()[0].id;
  // Both sides are parsed, so the comparison does not depend on key order.
  QCOMPARE(parse(rig.stored()[0].payload.toUtf8()),
           parse(QStringLiteral(R"({"diff":-2%1,"productCode":"SKU-1","warehouseCode":"WH-SH"})")
                     .arg(progress)
                     .toUtf8()));
  QCOMPARE(rig.postings(), stepsOf(key).mid(0, done + 1));

  rig.restart();
  rig.transport.calls.clear();
  rig.transport.failing.clear();
  QVERIFY(awaitTask(rig.outbox->drain()));
  QCOMPARE(rig.postings(), stepsOf(key, done));
  QVERIFY(rig.stored().isEmpty());
}

// A replay that itself stops part-way is not stored again; the record keeps the step it reached,
// and the next replay goes on from there.
void TestWmsRepository::replayNeverQueuesAgain() {
  Rig rig;
  rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
  QCOMPARE(failureName([&] {
             return rig.repository->submitInternalTransfer({"WH-SH", "WH-SZ", "S", 1});
           }),
           QStringLiteral("WmsQueuedOfflineFailure"));
  rig.transport.failure.reset();
  rig.transport.failing = {":validate"};
  QVERIFY(!awaitTask(rig.outbox->drain()));
  QCOMPARE(rig.stored().size(), 1);
  QVERIFY(rig.stored()[0].payload.contains(QLatin1String(R"("reached":"confirmed")")));
  const QString key = rig.stored()[0].id;
  rig.transport.failing.clear();
  rig.transport.calls.clear();
  QVERIFY(awaitTask(rig.outbox->drain()));
  QCOMPARE(rig.postings(), stepsOf(key, 2));
  QVERIFY(rig.stored().isEmpty());
}

// A transfer refused because a location is gone forgets both warehouses' locations.
void TestWmsRepository::goneLocationIsLookedUpAgain() {
  Rig rig;
  awaitTask(rig.repository->submitInternalTransfer({"WH-SH", "WH-SZ", "S", 1}));
  rig.transport.failing = {kCreate};
  rig.transport.stepFailure = ApiException(404, "location gone", ApiExceptionCategory::business);
  QCOMPARE(failureName([&] {
             return rig.repository->submitInternalTransfer({"WH-SH", "WH-SZ", "S", 1});
           }),
           QStringLiteral("WmsInvalidInputFailure"));
  rig.transport.failing.clear();
  rig.transport.calls.clear();
  awaitTask(rig.repository->findInventory("WH-SZ", "S"));
  QCOMPARE(rig.transport.lines().value(0), kWarehouses);
}

// Each row names the step during whose start the run dies, and how many steps were done before it.
void TestWmsRepository::crashBetweenStepsIsFinishedAtTheNextStart_data() {
  QTest::addColumn<QString>("diesAt");
  QTest::addColumn<int>("done");  // steps done before the run died
  QTest::newRow("before the create") << ":create" << 0;
  QTest::newRow("between create and confirm") << ":confirm" << 1;
  QTest::newRow("between confirm and validate") << ":validate" << 2;
}
// A posting made online is in the queue before its first call, with each step it reached, but
// not counted as waiting while it runs: a run that dies part-way (its files as they are at that
// moment) leaves it to the next start, which counts it, and finishes it from that step under the
// same keys, once.
void TestWmsRepository::crashBetweenStepsIsFinishedAtTheNextStart() {
  QFETCH(QString, diesAt);
  QFETCH(int, done);
  Rig rig;
  QString image;
  int waiting = -1;
  rig.transport.onCall = [&](const QString& line) {
    const bool create = line == kCreate;
    if (!image.isEmpty() || (diesAt == ":create") != create ||
        (!create && !line.endsWith(diesAt.mid(1))))
      return;
    image = rig.fixture.crashImage();
    waiting = rig.outbox->pendingCount();
  };
  awaitTask(rig.repository->submitStocktake({"WH-SH", "SKU-1", 4}));
  QVERIFY(!image.isEmpty());
  QCOMPARE(waiting, 0);
  QVERIFY(rig.stored().isEmpty());  // it ended here: nothing left over
  const QString key = rig.transport.calls[0].idempotencyKey.section(':', 0, 0);

  rig.transport.onCall = {};
  rig.transport.calls.clear();
  auto next = rig.fixture.makeService(image);
  awaitTask(next->init());
  QCOMPARE(next->pendingCount(), 1);
  WmsRepositoryImpl repository(std::make_unique<WmsRemoteDataSource>(rig.api), *next);
  registerWmsOutboxHandlers(*next, repository);
  QVERIFY(awaitTask(next->drain()));
  QCOMPARE(rig.postings(), stepsOf(key, done));
  QCOMPARE(next->pendingCount(), 0);
}

QTEST_GUILESS_MAIN(TestWmsRepository)
#include "tst_wms_repository.moc"

// Calls answered after the data source went (its repository destroyed, the application ending):
// a look-up hands its location back and keeps nothing; a posting stops after the step that was
// on its way, failing as a cancelled call, and sends no further step.
void TestWmsRepository::answersAfterTheSourceWent() {
  ScriptedTransport transport;
  ApiClient api{transport};
  transport.delayMs = 20;
  transport.answers << QJsonValue(parse(kWarehouseReply)) << QJsonValue(parse(R"({"id":"55"})"));
  {
    DestroyedInPlace<WmsRemoteDataSource> room;
    QCoro::Task<std::optional<qint64>> lookUp =
        room.make(api).resolveLocationId(QStringLiteral("WH-SH"));
    room.destroy();
    QCOMPARE(awaitTask(std::move(lookUp)), std::optional<qint64>(106));
    QVERIFY2(room.untouched(), "the look-up wrote into the source after it was destroyed");
  }
  DestroyedInPlace<WmsRemoteDataSource> room;
  auto progress = std::make_shared<PostingProgress>();
  QCoro::Task<void> posting =
      room.make(api).submitStocktake({"WH-SH", "SKU-1", -2}, QStringLiteral("k"), progress);
  room.destroy();
  try {
    awaitTask(std::move(posting));
    QFAIL("the posting went on without its source");
  } catch (const ApiException& e) {
    QCOMPARE(e, ApiException::closed());
  }
  QCOMPARE(progress->reached, PostingProgress::Step::created);
  QCOMPARE(transport.calls.size(), 2);
  QVERIFY(room.untouched());
}
