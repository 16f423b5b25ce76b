/*
 * Tests WaveRepositoryImpl and the wave DTO mapping. The cases cover decoding of sparse or full
 * JSON into WaveInfo, the requests sent through a KeyedTransport scripted by "METHOD path" keys,
 * and how each ApiException category becomes a WaveFailure. They also cover how run and cancel
 * fall back to the outbox. Rig builds an ApiClient over the transport and an OutboxService from
 * OutboxFixture, and registers the wave handlers so drained records are replayed through the same
 * repository. failureName reduces a thrown WaveFailure to its what() text, so the tests compare
 * failure kinds by name.
 */
#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/wave.h"
#include "features/wave/data/wave_dto.h"
#include "features/wave/data/wave_repository_impl.h"
#include "features/wave/domain/wave_failure.h"
#include "support/api/keyed_transport.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"

namespace {

// Awaits the task and returns the caught WaveFailure's what() text, or "none" if the task
// completes. Exceptions of any other type pass through to the test.
template <class Run>
QString failureName(Run run) {
  try {
    (void)awaitTask(run());
  } catch (const WaveFailure& e) {
    return QString::fromLatin1(e.what());
  }
  return QStringLiteral("none");
}

QJsonObject parse(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// The id 9007199254740993 is 2^53+1, which a double cannot hold, so it must be read as an exact
// 64-bit integer. P1's empty error reads as no error. P2 has no state, and its empty second line
// falls back to defaults. totalQty comes as text.
const QByteArray kWaveWithMembers = R"({
    "id":"9007199254740993","waveNumber":"W-1","status":"WAVE_RUNNING","pickings":[
    {"pickingNumber":"P1","derivedState":"DONE","errorMessage":""},
    {"pickingNumber":"P2","errorMessage":"short of stock",
     "lines":[{"skuCode":"SKU-A","totalQty":"3"},{}]},
    {"pickingNumber":"P3","derivedState":"CANCELLED"}]})";
const QByteArray kListReply =
    R"({"items":[{"id":"1","waveNumber":"W-1"},{"id":"2"}],"total":"99"})";
const QByteArray kRunReply = R"({"succeeded":4,"failed":1,"failures":[{"pickingNumber":"P"}]})";
// Payloads whose id is not a whole JSON number, used to check that such records are dropped on
// drain.
const QString kIdAsText = R"({"id":"42"})";
const QString kIdFraction = R"({"id":4.5})";

// A repository over a scripted transport and the fixture's outbox; `restart()` makes the next
// run's outbox and repository over the same queue file.
struct Rig {
  Rig() { restart(); }
  // The repository is reset first because it holds the outbox that is about to be replaced. The
  // new outbox is initialised before the repository and handlers are built over it.
  void restart() {
    repository.reset();
    outbox = fixture.makeService();
    awaitTask(outbox->init());
    repository = std::make_unique<WaveRepositoryImpl>(api, *outbox);
    registerWaveOutboxHandlers(*outbox, *repository);
  }
  QList<OutboxOp> stored() { return fixture.probe().ops(); }

  // Declaration order matters: the fixture outlives the outbox it made, and transport is built
  // before api, whose initializer takes it.
  OutboxFixture fixture;
  KeyedTransport transport;
  ApiClient api{transport};
  std::unique_ptr<OutboxService> outbox;
  std::unique_ptr<WaveRepositoryImpl> repository;
};

using Call = std::function<QCoro::Task<void>(WaveRepositoryImpl&)>;

// Wraps run as Task<void> so it fits Call and failureName. The number "WV-1" is what the queued
// payload is expected to carry.
QCoro::Task<void> runIgnoringResult(WaveRepositoryImpl& r, qint64 id) {
  co_await r.run(id, QStringLiteral("WV-1"));
}

QCoro::Task<void> getIgnoringResult(WaveRepositoryImpl& r, qint64 id) {
  co_await r.getById(id);
}

}  // namespace

class TestWaveRepository : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void emptyRecordsReadAsDefaults() {
    const WaveInfo wave = wave_dto::fromDto(WaveServiceV1Wave::fromJson(QJsonObject()));
    QCOMPARE(wave.id, qint64(0));
    QCOMPARE(wave.number, QString());
    // A record without a status counts as a draft, so it can run, and with no members nothing is
    // pending.
    QCOMPARE(wave.status, QStringLiteral("WAVE_DRAFT"));
    QVERIFY(wave.members.isEmpty());
    QVERIFY(wave.canRun());
    QCOMPARE(wave.pendingCount(), 0);

    const WaveInfo withMembers =
        wave_dto::fromDto(WaveServiceV1Wave::fromJson(parse(kWaveWithMembers)));
    QCOMPARE(withMembers.id, qint64(9007199254740993));
    QCOMPARE(withMembers.members.size(), 3);
    QCOMPARE(withMembers.members[0].errorMessage, std::nullopt);
    QVERIFY(withMembers.members[0].isDone());
    QCOMPARE(withMembers.members[1].state, QString());
    QCOMPARE(withMembers.members[1].errorMessage, QStringLiteral("short of stock"));
    QCOMPARE(withMembers.members[1].lines, (QList<WaveLineInfo>{{"SKU-A", 3}, {QString(), 0}}));
    // Only the member without state is pending.
    QCOMPARE(withMembers.pendingCount(), 1);
  }

  void canRunByStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("canRun");
    QTest::newRow("draft") << "WAVE_DRAFT" << true;
    QTest::newRow("running") << "WAVE_RUNNING" << true;
    QTest::newRow("completed") << "WAVE_COMPLETED" << false;
    QTest::newRow("cancelled") << "WAVE_CANCELLED" << false;
    // Only completed and cancelled block a run. Any other status, including an unknown one, allows
    // it.
    QTest::newRow("unknown") << "WAVE_PAUSED" << true;
  }
  void canRunByStatus() {
    QFETCH(QString, status);
    WaveInfo wave;
    wave.status = status;
    QTEST(wave.canRun(), "canRun");
  }

  void requestsAndReplies() {
    Rig rig;
    rig.transport.answers["GET /app/v1/waves?page=3&pageSize=20"] = parse(kListReply);
    rig.transport.answers["POST /app/v1/waves/7:run"] = parse(kRunReply);
    const QList<WaveInfo> page = awaitTask(rig.repository->listWaves(3));
    QCOMPARE(page.size(), 2);
    QCOMPARE(page[0].number, QStringLiteral("W-1"));
    // Run 7 has a scripted reply. Run 8 has none, which gives the empty result on the next check.
    QCOMPARE(awaitTask(rig.repository->run(7, "WV-7")), (WaveRunResult{4, 1}));
    // An empty reply is no run at all.
    QCOMPARE(awaitTask(rig.repository->run(8, "WV-8")), (WaveRunResult{0, 0}));
    awaitTask(rig.repository->cancel(9, "WV-9"));
    QCOMPARE(rig.transport.lines(),
             (QStringList{"GET /app/v1/waves?page=3&pageSize=20", "POST /app/v1/waves/7:run",
                          "POST /app/v1/waves/8:run", "POST /app/v1/waves/9:cancel"}));
    // Index 1 is run 7 and index 3 is cancel 9. Both send an empty JSON object as the body.
    QCOMPARE(rig.transport.calls[1].body, QByteArray("{}"));
    QCOMPARE(rig.transport.calls[3].body, QByteArray("{}"));
    // Calls that went through leave nothing in the outbox.
    QVERIFY(rig.stored().isEmpty());
  }

  // Reads never queue; run and cancel queue exactly one record when the call did not get through.
  void failures_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("readFailure");
    QTest::addColumn<QString>("actionFailure");
    using C = ApiExceptionCategory;
    // A zero status in a row means no HTTP status, so the exception is built with nullopt.
    QTest::newRow("404") << 404 << int(C::business) << "WaveNotFoundFailure"
                         << "WaveNotFoundFailure";
    QTest::newRow("409") << 409 << int(C::business) << "WaveRejectedFailure"
                         << "WaveRejectedFailure";
    QTest::newRow("refusal without answer") << 0 << int(C::business) << "WaveRejectedFailure"
                                            << "WaveRejectedFailure";
    QTest::newRow("401") << 401 << int(C::auth) << "WaveUnauthorizedFailure"
                         << "WaveUnauthorizedFailure";
    // Network and server failures differ by path: reads report a network failure, while run and
    // cancel store a record and report that it was queued offline.
    QTest::newRow("time-out") << 0 << int(C::network) << "WaveNetworkFailure"
                              << "WaveQueuedOfflineFailure";
    QTest::newRow("503") << 503 << int(C::server) << "WaveNetworkFailure"
                         << "WaveQueuedOfflineFailure";
    QTest::newRow("unknown") << 0 << int(C::unknown) << "WaveUnknownFailure"
                             << "WaveUnknownFailure";
  }
  void failures() {
    QFETCH(int, status);
    QFETCH(int, category);
    QFETCH(QString, actionFailure);
    const bool queues = actionFailure == QLatin1String("WaveQueuedOfflineFailure");
    const ApiException failure(status ? std::optional<int>(status) : std::nullopt, "x",
                               ApiExceptionCategory(category));
    {
      Rig rig;
      rig.transport.failure = failure;
      QTEST(failureName([&] { return getIgnoringResult(*rig.repository, 5); }), "readFailure");
      QTEST(failureName([&] { return rig.repository->listWaves(1); }), "readFailure");
      QVERIFY(rig.stored().isEmpty());
    }
    // Each action gets a fresh Rig, so the stored records counted belong to that action alone.
    const QList<std::pair<QString, Call>> actions = {
        {"wave.run", [](WaveRepositoryImpl& r) { return runIgnoringResult(r, 42); }},
        {"wave.cancel", [](WaveRepositoryImpl& r) { return r.cancel(42, "WV-1"); }}};
    for (const auto& [kind, call] : actions) {
      Rig rig;
      rig.transport.failure = failure;
      QCOMPARE(failureName([&] { return call(*rig.repository); }), actionFailure);
      const QList<OutboxOp> ops = rig.stored();
      QCOMPARE(ops.size(), queues ? 1 : 0);
      if (queues) {
        QCOMPARE(ops[0].kind, kind);
        QCOMPARE(ops[0].payload, QStringLiteral(R"({"id":42,"number":"WV-1"})"));
        // The stored record reuses the idempotency key of the request that failed, so a replay can
        // be recognised as the same action.
        QCOMPARE(ops[0].id, rig.transport.calls[0].idempotencyKey);
      }
    }
  }

  // A stored run is replayed after a restart without being stored again while it still fails,
  // and sent once when the server answers.
  void replayNeverQueuesAgain() {
    Rig rig;
    rig.transport.failure = ApiException(std::nullopt, "x", ApiExceptionCategory::network);
    // The id 2^53+1 checks that the id survives storage and replay without rounding.
    QCOMPARE(failureName([&] { return runIgnoringResult(*rig.repository, 9007199254740993); }),
             "WaveQueuedOfflineFailure");
    // While it waits, the same run is neither sent nor stored again.
    QCOMPARE(failureName([&] { return runIgnoringResult(*rig.repository, 9007199254740993); }),
             "WaveAlreadyWaitingFailure");
    // Only the first attempt reached the transport.
    QCOMPARE(rig.transport.calls.size(), 1);
    const QString key = rig.transport.calls[0].idempotencyKey;
    // The restart builds a new outbox and repository over the same queue file, so the stored run
    // must survive it.
    rig.restart();
    rig.transport.calls.clear();
    // While the transport still fails, drain reports false and the record stays, still just one of
    // it.
    QVERIFY(!awaitTask(rig.outbox->drain()));
    QCOMPARE(rig.stored().size(), 1);
    rig.transport.failure.reset();
    QVERIFY(awaitTask(rig.outbox->drain()));
    // One POST comes from the failed drain and one from the successful drain, and both carry the
    // original key.
    QCOMPARE(rig.transport.lines(),
             QStringList(2, QStringLiteral("POST /app/v1/waves/9007199254740993:run")));
    QCOMPARE(rig.transport.calls[0].idempotencyKey, key);
    QCOMPARE(rig.transport.calls[1].idempotencyKey, key);
    QVERIFY(rig.stored().isEmpty());
  }

  void unreadablePayloadIsDropped_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("payload");
    QTest::newRow("no id") << "wave.run"
                           << "{}";
    QTest::newRow("id as text") << "wave.cancel" << kIdAsText;
    QTest::newRow("fraction") << "wave.run" << kIdFraction;
  }
  void unreadablePayloadIsDropped() {
    QFETCH(QString, kind);
    QFETCH(QString, payload);
    Rig rig;
    // id, createdAt and userId are all filled, so only the payload is unreadable.
    OutboxOp op;
    op.id = QStringLiteral("a1");
    op.kind = kind;
    op.payload = payload;
    op.createdAt = QDateTime::currentDateTime();
    op.userId = 7;
    rig.fixture.probe().insert(op);
    // Drain reports success although nothing is sent. The record is removed from the queue and
    // listed once among the dropped records.
    QVERIFY(awaitTask(rig.outbox->drain()));
    QVERIFY(rig.transport.calls.isEmpty());
    QVERIFY(rig.stored().isEmpty());
    QCOMPARE(rig.fixture.droppedRecords().size(), 1);
  }
};

QTEST_GUILESS_MAIN(TestWaveRepository)
#include "tst_wave_repository.moc"
