#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/cycle_count.h"
#include "core/errors/feature_failure.h"
#include "core/outbox/outbox_drop_notice.h"
#include "features/cyclecount/data/count_dto.h"
#include "features/cyclecount/data/cycle_count_repository_impl.h"
#include "features/cyclecount/domain/cycle_count_failure.h"
#include "support/api/keyed_transport.h"
#include "support/api/scripted_transport.h"
#include "support/async/destroyed_in_place.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"

namespace {

template <class Run>
QString failureName(Run run) {
  try {
    awaitTask(run());
  } catch (const FeatureFailure& e) {
    return QString::fromLatin1(e.what());
  }
  return QStringLiteral("none");
}

QJsonObject parse(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

const QByteArray kTasksReply = R"({"items":[
    {"id":"1","planId":"7","skuCode":"A","status":"PENDING"},
    {"id":"2","planId":"7","skuCode":"B","status":"COUNTED","countedQty":"3"},
    {"id":"3","planId":"7","skuCode":"C"}],"total":"3"})";
const QString kSubmit = QStringLiteral("POST /app/v1/cycle-count-tasks/%1:submit-count");

// A repository over a keyed transport and the fixture's outbox; `restart()` makes the next run's
// outbox and repository over the same queue file.
struct Rig {
  Rig() { restart(); }
  void restart() {
    repository.reset();
    outbox = fixture.makeService();
    awaitTask(outbox->init());
    repository = std::make_unique<CycleCountRepositoryImpl>(api, *outbox);
    registerCycleCountOutboxHandler(*outbox, *repository);
  }
  QList<OutboxOp> stored() { return fixture.probe().ops(); }
  // The bodies of the count submissions sent, in order.
  QStringList sentBodies() const {
    QStringList out;
    for (const KeyedTransport::Call& call : transport.calls)
      if (call.path.endsWith(QLatin1String(":submit-count")))
        out << call.path.section('/', -1) + QLatin1Char(' ') + QString::fromUtf8(call.body);
    return out;
  }

  OutboxFixture fixture;
  KeyedTransport transport;
  ApiClient api{transport};
  std::unique_ptr<OutboxService> outbox;
  std::unique_ptr<CycleCountRepositoryImpl> repository;
};

}  // namespace

class TestCycleCountRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void recordsWithoutFieldsReadAsDefaults() {
    const CountPlanInfo plan =
        count_dto::fromDto(CcServiceV1CycleCountPlan::fromJson(QJsonObject()));
    QCOMPARE(plan, (CountPlanInfo{0, "", "", "DRAFT", 0, 0}));
    const CountTaskInfo task =
        count_dto::fromDto(CcServiceV1CycleCountTask::fromJson(QJsonObject()));
    QCOMPARE(task, (CountTaskInfo{0, 0, 0, "", "", 0, 0, 0, false, "PENDING"}));

    const CountTaskInfo full = count_dto::fromDto(CcServiceV1CycleCountTask::fromJson(
        parse("{\"id\":\"9007199254740993\",\"planId\":\"7\",\"locationId\":\"3\",\"locationName\":"
              "\"A-01-02\",\n            "
              "\"skuCode\":\"SKU\",\"expectedQty\":\"10\",\"countedQty\":\"12\",\"varianceQty\":"
              "\"2\",\"blind\":true,\n            \"status\":\"COUNTED\"}")));
    QCOMPARE(full,
             (CountTaskInfo{9007199254740993, 7, 3, "A-01-02", "SKU", 10, 12, 2, true, "COUNTED"}));
  }

  void listRequests() {
    Rig rig;
    rig.transport.answers["GET /app/v1/cycle-count-tasks?planId=7&status=PENDING"] =
        parse(kTasksReply);
    rig.transport.answers["GET /app/v1/cycle-count-tasks?planId=7"] = parse(kTasksReply);
    // A reply without items is an empty list.
    QVERIFY(awaitTask(rig.repository->listPlans()).isEmpty());
    QList<CountTaskInfo> pending = awaitTask(rig.repository->listTasks(7, "PENDING"));
    QCOMPARE(pending.size(), 2);
    QCOMPARE(pending[0].skuCode, QStringLiteral("A"));
    QCOMPARE(pending[1].skuCode, QStringLiteral("C"));  // no status reads as pending
    QCOMPARE(awaitTask(rig.repository->listTasks(7, std::nullopt)).size(), 3);
    QCOMPARE(rig.transport.lines(),
             (QStringList{"GET /app/v1/cycle-count-plans?pageSize=20",
                          "GET /app/v1/cycle-count-tasks?planId=7&status=PENDING",
                          "GET /app/v1/cycle-count-tasks?planId=7"}));
  }

  void submissionBodies_data() {
    QTest::addColumn<qint64>("counted");
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("payload");
    QTest::newRow("zero, no remark") << qint64(0) << ""
                                     << "{\"countedQty\":\"0\"}"
                                     << "{\"countedQty\":0,\"taskId\":31}";
    QTest::newRow("remark") << qint64(12) << "破损 1 件"
                            << "{\"countedQty\":\"12\",\"remark\":\"破损 1 件\"}"
                            << "{\"countedQty\":12,\"remark\":\"破损 1 件\",\"taskId\":31}";
  }
  // What is sent, and what is queued when it cannot be: an empty remark is no member at all.
  void submissionBodies() {
    QFETCH(qint64, counted);
    QFETCH(QString, remark);
    Rig rig;
    awaitTask(rig.repository->submitCount(31, counted, remark));
    QTEST(QString::fromUtf8(rig.transport.calls.value(0).body), "body");
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, counted, remark); }),
             QStringLiteral("CycleCountQueuedOfflineFailure"));
    QCOMPARE(rig.stored().size(), 1);
    QTEST(rig.stored()[0].payload, "payload");
  }

  // Reads never queue; a count queues exactly one record when it did not get through.
  void failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("readFailure");
    QTest::addColumn<QString>("submitFailure");
    using C = ApiExceptionCategory;
    QTest::newRow("409") << 409 << int(C::business) << "CycleCountRejectedFailure"
                         << "CycleCountRejectedFailure";
    QTest::newRow("404") << 404 << int(C::business) << "CycleCountRejectedFailure"
                         << "CycleCountRejectedFailure";
    QTest::newRow("401") << 401 << int(C::auth) << "CycleCountUnauthorizedFailure"
                         << "CycleCountUnauthorizedFailure";
    QTest::newRow("time-out") << 0 << int(C::network) << "CycleCountNetworkFailure"
                              << "CycleCountQueuedOfflineFailure";
    QTest::newRow("503") << 503 << int(C::server) << "CycleCountNetworkFailure"
                         << "CycleCountQueuedOfflineFailure";
    QTest::newRow("unknown") << 0 << int(C::unknown) << "CycleCountUnknownFailure"
                             << "CycleCountUnknownFailure";
  }
  void failures() {
    QFETCH(int, status);
    QFETCH(int, category);
    QFETCH(QString, submitFailure);
    Rig rig;
    rig.transport.failure = ApiException(status ? std::optional<int>(status) : std::nullopt, "x",
                                         ApiExceptionCategory(category));
    QTEST(failureName([&] { return rig.repository->listPlans(); }), "readFailure");
    QTEST(failureName([&] { return rig.repository->listTasks(7, "PENDING"); }), "readFailure");
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 5, {}); }), submitFailure);
    const bool queues = submitFailure == QLatin1String("CycleCountQueuedOfflineFailure");
    QCOMPARE(rig.stored().size(), queues ? 1 : 0);
    if (queues) QCOMPARE(rig.stored()[0].kind, QStringLiteral("cc.submit"));
  }

  // A count queued for a task that was read names it (SKU and location), so that the warning
  // about a replay the server refuses says which count it was.
  void queuedCountNamesItsTask() {
    Rig rig;
    rig.transport.answers["GET /app/v1/cycle-count-tasks?planId=7"] =
        parse(R"({"items":[{"id":"31","planId":"7","skuCode":"SKU-1001","locationName":"A-01"}]})");
    QCOMPARE(awaitTask(rig.repository->listTasks(7, std::nullopt)).size(), 1);
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 5, {}); }),
             QStringLiteral("CycleCountQueuedOfflineFailure"));
    rig.transport.failure = ApiException(400, "task is closed", ApiExceptionCategory::business);
    QSignalSpy dropped(rig.outbox.get(), &OutboxService::operationDropped);
    QVERIFY(awaitTask(rig.outbox->drain()));
    QCOMPARE(dropped.size(), 1);
    const QString warning = outboxDropWarning(dropped[0][0].value<OutboxDropNotice>());
    QVERIFY2(warning.contains("SKU-1001 @ A-01") && warning.contains("task is closed"),
             qPrintable(warning));
  }

  // Tasks read after the repository went (the page closed with its registry) are handed back;
  // their names are kept nowhere.
  void tasksReadAfterTheRepositoryWent() {
    OutboxFixture fixture;
    const std::unique_ptr<OutboxService> outbox = fixture.makeService();
    ScriptedTransport transport;
    ApiClient api{transport};
    transport.delayMs = 20;
    transport.answers << QJsonValue(parse(kTasksReply));
    DestroyedInPlace<CycleCountRepositoryImpl> room;
    QCoro::Task<QList<CountTaskInfo>> reading = room.make(api, *outbox).listTasks(7, std::nullopt);
    room.destroy();
    QCOMPARE(awaitTask(std::move(reading)).size(), 3);
    QVERIFY2(room.untouched(), "the reading wrote into the repository after it was destroyed");
  }

  // Each count made offline is a record of its own, also for one task.
  void offlineCountsOfOneTaskAreEachKept() {
    Rig rig;
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 5, {}); }),
             QStringLiteral("CycleCountQueuedOfflineFailure"));
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 7, {}); }),
             QStringLiteral("CycleCountQueuedBehindFailure"));
    QTest::qWait(20);
    QCOMPARE(rig.stored().size(), 2);
  }

  // A stored count whose replay times out is not stored again; it is sent once the server answers.
  void replayNeverQueuesAgain() {
    Rig rig;
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    QCOMPARE(failureName([&] { return rig.repository->submitCount(9007199254740993, 4, "r"); }),
             QStringLiteral("CycleCountQueuedOfflineFailure"));
    rig.restart();
    rig.transport.calls.clear();
    QVERIFY(!awaitTask(rig.outbox->drain()));
    QCOMPARE(rig.stored().size(), 1);
    rig.transport.failure.reset();
    QVERIFY(awaitTask(rig.outbox->drain()));
    QCOMPARE(
        rig.sentBodies(),
        (QStringList{"9007199254740993:submit-count {\"countedQty\":\"4\",\"remark\":\"r\"}",
                     "9007199254740993:submit-count {\"countedQty\":\"4\",\"remark\":\"r\"}"}));
    QVERIFY(rig.stored().isEmpty());
  }

  // While a count of a task waits in the queue, a newer count of it is queued behind (not sent
  // ahead of it), the outbox is asked to drain at once, and both reach the server in the order
  // they were made. Another task's count goes straight out.
  void newerCountQueuesBehindTheWaitingOne() {
    Rig rig;
    QSignalSpy drainAsked(rig.outbox.get(), &OutboxService::drainRequested);
    rig.transport.failure = ApiException(503, "x", ApiExceptionCategory::server);
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 5, {}); }),
             QStringLiteral("CycleCountQueuedOfflineFailure"));
    rig.transport.failure.reset();
    rig.transport.calls.clear();
    rig.outbox->setOnline(false);
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 7, {}); }),
             QStringLiteral("CycleCountQueuedBehindFailure"));
    // Offline: nothing is sent; both wait, oldest first.
    QTest::qWait(20);
    QVERIFY(rig.transport.calls.isEmpty());
    QCOMPARE(rig.stored().size(), 2);
    QCOMPARE(rig.stored()[1].payload, QStringLiteral("{\"countedQty\":7,\"taskId\":31}"));
    QCOMPARE(drainAsked.size(), 1);

    awaitTask(rig.repository->submitCount(32, 1, {}));
    QCOMPARE(rig.sentBodies(), QStringList{"32:submit-count {\"countedQty\":\"1\"}"});

    rig.outbox->setOnline(true);
    rig.transport.calls.clear();
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 9, {}); }),
             QStringLiteral("CycleCountQueuedBehindFailure"));
    QCOMPARE(drainAsked.size(), 2);
    QVERIFY(awaitTask(rig.outbox->drain()));
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(rig.sentBodies(), (QStringList{"31:submit-count {\"countedQty\":\"5\"}",
                                            "31:submit-count {\"countedQty\":\"7\"}",
                                            "31:submit-count {\"countedQty\":\"9\"}"}));
  }

  // With the queue's file locked by another program from before it was opened, what waits is
  // not known: a count of a task whose older count waits there is neither sent (it would reach
  // the server first, and the replay would lay the older figure over it) nor kept. Once the lock
  // goes the older count goes out, and the count made again after it.
  void countWhileWaitingIsUnknownNeverOvertakes() {
    Rig rig;
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 5, {}); }),
             QStringLiteral("CycleCountQueuedOfflineFailure"));
    rig.transport.failure.reset();
    rig.transport.calls.clear();
    rig.fixture.probe().exec("BEGIN EXCLUSIVE");
    auto unlock = qScopeGuard([&] { rig.fixture.probe().exec("ROLLBACK"); });
    rig.restart();
    QCOMPARE(failureName([&] { return rig.repository->submitCount(31, 6, {}); }),
             QStringLiteral("NotKeptFailure"));
    QCOMPARE(rig.sentBodies(), QStringList{});
    unlock.dismiss();
    rig.fixture.probe().exec("ROLLBACK");
    QVERIFY(awaitTask(rig.outbox->drain()));
    awaitTask(rig.repository->submitCount(31, 6, {}));
    QCOMPARE(rig.sentBodies(), (QStringList{"31:submit-count {\"countedQty\":\"5\"}",
                                            "31:submit-count {\"countedQty\":\"6\"}"}));
  }

  void unreadablePayloadIsDropped_data() {
    QTest::addColumn<QString>("payload");
    QTest::newRow("no task") << "{\"countedQty\":1}";
    QTest::newRow("task as text") << "{\"taskId\":\"31\",\"countedQty\":1}";
    QTest::newRow("fraction") << "{\"taskId\":31,\"countedQty\":1.5}";
    QTest::newRow("remark not text") << "{\"taskId\":31,\"countedQty\":1,\"remark\":3}";
  }
  void unreadablePayloadIsDropped() {
    QFETCH(QString, payload);
    Rig rig;
    OutboxOp op;
    op.id = QStringLiteral("a1");
    op.kind = QStringLiteral("cc.submit");
    op.payload = payload;
    op.createdAt = QDateTime::currentDateTime();
    op.userId = 7;
    rig.fixture.probe().insert(op);
    QVERIFY(awaitTask(rig.outbox->drain()));
    QVERIFY(rig.transport.calls.isEmpty());
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(rig.fixture.droppedRecords().size(), 1);
  }
};

QTEST_GUILESS_MAIN(TestCycleCountRepository)
#include "tst_cycle_count_repository.moc"
