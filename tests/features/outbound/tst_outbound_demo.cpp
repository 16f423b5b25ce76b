/*
 * Exercises the outbound repository end to end against a demo server, through the HTTP stack and
 * an outbox kept in SQLite. Each test gets a fresh client logged in as the demo picker, a
 * temporary outbox database and a lazily registered repository, so server state and queued
 * operations never carry over between tests. The tests walk a picking through every action and
 * round-trip a photo. They also make the server unreachable, faulty or silent after it applies a
 * change, to check that actions are queued, replayed once, or dropped with a notice.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/outbox/online_flags.h"
#include "core/outbox/outbox_replayer.h"
#include "core/outbox/outbox_setup.h"
#include "core/transport/http/http_client.h"
#include "features/auth/domain/auth_repository.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/domain/outbound_failure.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

using namespace std::chrono_literals;

// The outbound repository against the demo server, through the real HTTP stack and outbox.
class TestOutboundDemo : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;
  // Holds the outbox database file; it is released after the client in cleanup.
  std::unique_ptr<QTemporaryDir> dir;
  // Set from initOutbox in init for the current client.
  OutboxService* outbox = nullptr;
  OutboundRepository* repository = nullptr;

  // Reads the state back from the server with a fresh lookup instead of trusting what the action
  // returned.
  QString stateOf(qint64 id) { return awaitTask(repository->getById(id)).state; }

 private Q_SLOTS:
  // Order: log in, open the outbox on the temporary database, then register the repository lazily
  // so that it is built on the first get, after the outbox exists.
  void init() {
    client = std::make_unique<DemoClient>();
    dir = std::make_unique<QTemporaryDir>();
    awaitTask(client->registry().get<AuthRepository>().login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
    OutboxOptions options;
    options.databasePath = dir->filePath("outbox.sqlite");
    outbox = awaitTask(initOutbox(client->registry(), std::move(options)));
    client->registry().registerLazySingleton<OutboundRepository>(
        [this] { return createOutboundRepositoryImpl(client->registry()); });
    repository = &client->registry().get<OutboundRepository>();
  }
  void cleanup() {
    // The client is destroyed before the directory that holds the outbox database is removed.
    repository = nullptr;
    client.reset();
    dir.reset();
  }

  void eachActionEndToEnd() {
    const QList<OutboundPicking> recent = awaitTask(repository->listOutbound());
    // At least eight recent pickings are expected, the first eight all with the OUT- prefix; on
    // failure the full list of numbers is printed.
    QVERIFY(recent.size() >= 8);
    // The sample pickings lead the recent list; the waves' member pickings are older.
    QStringList numbers;
    for (const OutboundPicking& p : recent) numbers << p.pickingNumber;
    QVERIFY2(std::all_of(recent.begin(), recent.begin() + 8,
                         [](const auto& p) { return p.pickingNumber.startsWith("OUT-"); }),
             qPrintable(numbers.join(' ')));
    // The first sample draft goes through confirm, pick, check, pack and validate, and its state
    // is read back after each step.
    const OutboundPicking draft = awaitTask(repository->getByNumber("OUT-20261214-001"));
    QCOMPARE(draft.state, QStringLiteral("DRAFT"));

    awaitTask(repository->confirm(draft.id, draft.pickingNumber));
    QCOMPARE(stateOf(draft.id), QStringLiteral("CONFIRMED"));
    awaitTask(repository->pick(draft.id, draft.pickingNumber));
    QCOMPARE(stateOf(draft.id), QStringLiteral("PICKED"));
    awaitTask(repository->check(draft.id, draft.pickingNumber));
    QCOMPARE(stateOf(draft.id), QStringLiteral("CHECKED"));
    // Packs one carton B1 weighing 900 g with one unit of SKU-1001; listCartons must then return
    // exactly that carton.
    awaitTask(repository->pack(draft.id, draft.pickingNumber,
                               QList<PackCartonDraft>{{"B1", 900, {{"SKU-1001", 1}}}},
                               std::nullopt));
    QCOMPARE(stateOf(draft.id), QStringLiteral("PACKED"));
    const QList<StockCartonInfo> cartons = awaitTask(repository->listCartons(draft.id));
    QCOMPARE(cartons.size(), 1);
    QCOMPARE(cartons[0].boxNo, QStringLiteral("B1"));
    QCOMPARE(cartons[0].grossWeightG, qint64(900));
    awaitTask(repository->validate(draft.id, draft.pickingNumber));
    QCOMPARE(stateOf(draft.id), QStringLiteral("DONE"));

    const OutboundPicking confirmed = awaitTask(repository->getByNumber("OUT-20261214-002"));
    awaitTask(repository->cancel(confirmed.id, confirmed.pickingNumber));
    QCOMPARE(stateOf(confirmed.id), QStringLiteral("CANCELLED"));
    // A cancelled picking refuses further actions: pick surfaces as OutboundRejectedFailure rather
    // than being queued, and the outbox stays empty.
    bool refused = false;
    try {
      awaitTask(repository->pick(confirmed.id, confirmed.pickingNumber));
    } catch (const OutboundRejectedFailure&) {
      refused = true;
    }
    QVERIFY(refused);
    QVERIFY(outbox->pendingCount() == 0);
  }

  void photoUploadBindListDownload() {
    QTemporaryDir pictures;
    QFile file(pictures.filePath("p.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\xff\xd8jpeg");
    file.close();
    // A few bytes are written to a temporary file and uploaded; the returned id is bound to
    // picking 3005, and the list and the download must give back the same file id and the same
    // bytes in base64.
    const qint64 fileId = awaitTask(repository->uploadPhoto(file.fileName()));
    QVERIFY(fileId > 0);
    awaitTask(repository->bindPickingPhoto(fileId, 3005));
    const QList<PickingPhoto> photos = awaitTask(repository->listPhotos(3005));
    QCOMPARE(photos.size(), 1);
    QCOMPARE(photos[0].fileId, fileId);
    const PickingPhotoBytes bytes = awaitTask(repository->downloadPhoto(fileId));
    QCOMPARE(bytes.fileBase64, QString::fromLatin1(QByteArray("\xff\xd8jpeg").toBase64()));
  }

  // Unreachable: the action is queued; back online, one drain replays it once.
  void queuedWhileUnreachableReplaysOnce() {
    const OutboundPicking picked = awaitTask(repository->getByNumber("OUT-20261214-004"));
    // With the server unreachable, check is queued and surfaces as OutboundQueuedOfflineFailure.
    client->server().setReachable(false);
    bool queued = false;
    try {
      awaitTask(repository->check(picked.id, picked.pickingNumber));
    } catch (const OutboundQueuedOfflineFailure&) {
      queued = true;
    }
    QVERIFY(queued);
    QCOMPARE(outbox->pendingCount(), 1);
    client->server().setReachable(true);
    QVERIFY(awaitTask(outbox->drain()));
    // A second drain finds nothing left to send, so the server sees the check POST only once.
    QVERIFY(awaitTask(outbox->drain()));
    const QString path = QStringLiteral("/app/v1/stock-pickings/%1:check").arg(picked.id);
    QCOMPARE(client->server().callCount("POST", path), 1);
    QCOMPARE(stateOf(picked.id), QStringLiteral("CHECKED"));
    QCOMPARE(outbox->pendingCount(), 0);
  }

  // The server packs and its answer is lost: the pack is queued under the key its attempt
  // carried, and the replay with that key gets the first answer instead of a second carton.
  void packAppliedWithoutAnswerIsNotRepeated() {
    const OutboundPicking picked = awaitTask(repository->getByNumber("OUT-20261214-004"));
    const QString path = QStringLiteral("/app/v1/stock-pickings/%1:pack").arg(picked.id);
    FakeWmsServer::Fault lost;
    lost.kind = FakeWmsServer::Fault::Kind::applyThenDrop;
    lost.times = 1;
    // applyThenDrop once: the server performs the first pack, but its reply never arrives.
    client->server().scriptFault(path, lost);
    bool queued = false;
    try {
      awaitTask(repository->pack(picked.id, picked.pickingNumber,
                                 QList<PackCartonDraft>{{"B1", std::nullopt, {{"SKU-1001", 1}}}},
                                 std::nullopt));
    } catch (const OutboundQueuedOfflineFailure&) {
      queued = true;
    }
    QVERIFY(queued);
    // The carton already exists after the lost attempt.
    QCOMPARE(awaitTask(repository->listCartons(picked.id)).size(), 1);
    QVERIFY(awaitTask(outbox->drain()));
    // Two POSTs reached the server, yet the carton count stays at one and the picking ends PACKED.
    QCOMPARE(client->server().callCount("POST", path), 2);
    QCOMPARE(awaitTask(repository->listCartons(picked.id)).size(), 1);
    QCOMPARE(stateOf(picked.id), QStringLiteral("PACKED"));
    QCOMPARE(outbox->pendingCount(), 0);
  }

  // Two actions queued while the server is away are both sent, once each, by the first retry
  // after it is back; with a long pace, another call's answer sends them at once.
  void queuedActionsGoOnceTheServerIsBack() {
    const OutboundPicking draft = awaitTask(repository->getByNumber("OUT-20261214-001"));
    const OutboundPicking picked = awaitTask(repository->getByNumber("OUT-20261214-004"));
    // Runs twice. With a 50 ms pace, the replayer's own retry sends the queue. With a one-hour
    // pace, the send has to come from the HttpClient answered signal, prompted by the getById
    // below, before QTRY_COMPARE gives up.
    for (const bool paced : {true, false}) {
      OutboxReplayer replayer(*outbox,
                              paced ? OutboxRetryPace{50ms, 50ms} : OutboxRetryPace{1h, 1h});
      QObject::connect(&client->registry().get<HttpClient>(), &HttpClient::answered, &replayer,
                       &OutboxReplayer::serverAnswered);
      OnlineFlags flags;
      client->server().setReachable(false);
      // Each round queues an action on a different picking and a cancel on a different id, so
      // every POST count below stays at one per path across both rounds.
      const OutboundPicking& first = paced ? draft : picked;
      QVERIFY_THROWS_EXCEPTION(OutboundQueuedOfflineFailure,
                               awaitTask(paced ? repository->confirm(first.id, first.pickingNumber)
                                               : repository->check(first.id, first.pickingNumber)));
      QVERIFY_THROWS_EXCEPTION(
          OutboundQueuedOfflineFailure,
          awaitTask(repository->cancel(paced ? 3002 : 3003, QStringLiteral("OUT-X"))));
      replayer.start(&flags);  // fails: the server is away
      QCOMPARE(outbox->pendingCount(), 2);
      client->server().setReachable(true);
      // In the unpaced round, this successful call is the server answer that prompts the replayer.
      if (!paced) (void)awaitTask(repository->getById(first.id));
      QTRY_COMPARE(outbox->pendingCount(), 0);
    }
    const QString confirm = QStringLiteral("/app/v1/stock-pickings/%1:confirm").arg(draft.id);
    const QString check = QStringLiteral("/app/v1/stock-pickings/%1:check").arg(picked.id);
    // Each queued action reached the server exactly once over both rounds.
    QCOMPARE(client->server().callCount("POST", confirm), 1);
    QCOMPARE(client->server().callCount("POST", check), 1);
    QCOMPARE(client->server().callCount("POST", "/app/v1/stock-pickings/3002:cancel"), 1);
    QCOMPARE(client->server().callCount("POST", "/app/v1/stock-pickings/3003:cancel"), 1);
    QCOMPARE(stateOf(draft.id), QStringLiteral("CONFIRMED"));
    QCOMPARE(stateOf(picked.id), QStringLiteral("CHECKED"));
  }

  // A replay the server refuses is dropped with a warning that names the picking and quotes the
  // server's reason.
  void refusedReplayNamesThePickingAndTheReason() {
    const OutboundPicking draft = awaitTask(repository->getByNumber("OUT-20261214-001"));
    client->server().setReachable(false);
    // A pick on a draft is queued while the server is away and then refused when it is replayed.
    QVERIFY_THROWS_EXCEPTION(OutboundQueuedOfflineFailure,
                             awaitTask(repository->pick(draft.id, draft.pickingNumber)));
    client->server().setReachable(true);
    QSignalSpy dropped(outbox, &OutboxService::operationDropped);
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(dropped.size(), 1);
    // The notice carries the picking number and the server's full reason text as sent.
    const auto notice = dropped[0][0].value<OutboxDropNotice>();
    QCOMPARE(notice.number, draft.pickingNumber);
    QCOMPARE(notice.reason,
             QStringLiteral("出库单 OUT-20261214-001 当前状态为 DRAFT，不能执行此操作 / "
                            "OUT-20261214-001 is draft: cannot pick"));
    // The warning text built from the notice must contain both the number and the reason.
    const QString warning = outboxDropWarning(notice);
    QVERIFY2(warning.contains(draft.pickingNumber), qPrintable(warning));
    QVERIFY2(warning.contains(notice.reason), qPrintable(warning));
  }

  // The demo server's fault switch: a 503 for one action queues it too.
  void faultSwitchQueuesTheAction() {
    // Picking 3006 is validated directly by id and number. The switch is turned off before the
    // drain, so the replay succeeds and the picking ends DONE.
    client->server().setActionFault("validate", true);
    bool queued = false;
    try {
      awaitTask(repository->validate(3006, "OUT-20261214-006"));
    } catch (const OutboundQueuedOfflineFailure&) {
      queued = true;
    }
    QVERIFY(queued);
    client->server().setActionFault("validate", false);
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(stateOf(3006), QStringLiteral("DONE"));
  }
};

QTEST_GUILESS_MAIN(TestOutboundDemo)
#include "tst_outbound_demo.moc"
