#include <QTemporaryDir>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/outbox/outbox_setup.h"
#include "features/auth/domain/auth_repository.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/domain/outbound_failure.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

// The outbound repository against the demo server, through the real HTTP stack and outbox.
class TestOutboundDemo : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;
  std::unique_ptr<QTemporaryDir> dir;
  OutboxService* outbox = nullptr;
  OutboundRepository* repository = nullptr;

  QString stateOf(qint64 id) { return awaitTask(repository->getById(id)).state; }

 private Q_SLOTS:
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
    repository = nullptr;
    client.reset();
    dir.reset();
  }

  void eachActionEndToEnd() {
    const QList<OutboundPicking> recent = awaitTask(repository->listOutbound());
    QVERIFY(recent.size() >= 8);
    QVERIFY(std::all_of(recent.begin(), recent.end(),
                        [](const auto& p) { return p.pickingNumber.startsWith("OUT-"); }));
    const OutboundPicking draft = awaitTask(repository->getByNumber("OUT-20261214-001"));
    QCOMPARE(draft.state, QStringLiteral("DRAFT"));

    awaitTask(repository->confirm(draft.id));
    QCOMPARE(stateOf(draft.id), QStringLiteral("CONFIRMED"));
    awaitTask(repository->pick(draft.id));
    QCOMPARE(stateOf(draft.id), QStringLiteral("PICKED"));
    awaitTask(repository->check(draft.id));
    QCOMPARE(stateOf(draft.id), QStringLiteral("CHECKED"));
    awaitTask(repository->pack(draft.id, QList<PackCartonDraft>{{"B1", 900, {{"SKU-1001", 1}}}},
                               std::nullopt));
    QCOMPARE(stateOf(draft.id), QStringLiteral("PACKED"));
    const QList<StockCartonInfo> cartons = awaitTask(repository->listCartons(draft.id));
    QCOMPARE(cartons.size(), 1);
    QCOMPARE(cartons[0].boxNo, QStringLiteral("B1"));
    QCOMPARE(cartons[0].grossWeightG, qint64(900));
    awaitTask(repository->validate(draft.id));
    QCOMPARE(stateOf(draft.id), QStringLiteral("DONE"));

    const OutboundPicking confirmed = awaitTask(repository->getByNumber("OUT-20261214-002"));
    awaitTask(repository->cancel(confirmed.id));
    QCOMPARE(stateOf(confirmed.id), QStringLiteral("CANCELLED"));
    bool refused = false;
    try {
      awaitTask(repository->pick(confirmed.id));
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
    client->server().setReachable(false);
    bool queued = false;
    try {
      awaitTask(repository->check(picked.id));
    } catch (const OutboundQueuedOfflineFailure&) {
      queued = true;
    }
    QVERIFY(queued);
    QCOMPARE(outbox->pendingCount(), 1);
    client->server().setReachable(true);
    QVERIFY(awaitTask(outbox->drain()));
    QVERIFY(awaitTask(outbox->drain()));
    const QString path = QStringLiteral("/app/v1/stock-pickings/%1:check").arg(picked.id);
    QCOMPARE(client->server().callCount("POST", path), 1);
    QCOMPARE(stateOf(picked.id), QStringLiteral("CHECKED"));
    QCOMPARE(outbox->pendingCount(), 0);
  }

  // The demo server's fault switch: a 503 for one action queues it too.
  void faultSwitchQueuesTheAction() {
    client->server().setActionFault("validate", true);
    bool queued = false;
    try {
      awaitTask(repository->validate(3006));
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
