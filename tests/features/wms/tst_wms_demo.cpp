#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include "core/outbox/outbox_setup.h"
#include "features/auth/domain/auth_repository.h"
#include "features/wms/data/wms_repository_impl.h"
#include "features/wms/domain/wms_failure.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

// The workbench repository against the demo server, through the real HTTP stack and outbox:
// postings change the server's stock exactly once, live and after the queue replays them.
class TestWmsDemo : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;
  std::unique_ptr<QTemporaryDir> dir;
  OutboxService* outbox = nullptr;
  WmsRepository* repository = nullptr;

  FakeWmsServer& server() { return client->server(); }

  qint64 stockOf(const QString& warehouse, const QString& sku) {
    const auto found = awaitTask(repository->findInventory(warehouse, sku));
    return found ? found->quantity : -1;
  }

  // Pickings of the type on the server that move `sku`.
  int pickingsOf(const QString& type, const QString& sku) {
    int count = 0;
    for (const QJsonValue& v : server().store().all(QStringLiteral("stockPickings"))) {
      const QJsonObject p = v.toObject();
      if (p.value(QStringLiteral("pickingType")).toString() != type) continue;
      for (const QJsonValue& m : p.value(QStringLiteral("moves")).toArray())
        if (m.toObject().value(QStringLiteral("productCode")).toString() == sku) ++count;
    }
    return count;
  }

  // A start of the application over the queue file in `dir`.
  void start() {
    client = std::make_unique<DemoClient>();
    awaitTask(client->registry().get<AuthRepository>().login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
    OutboxOptions options;
    options.databasePath = dir->filePath("outbox.sqlite");
    options.busyTimeout = std::chrono::milliseconds(50);
    outbox = awaitTask(initOutbox(client->registry(), std::move(options)));
    client->registry().registerLazySingleton<WmsRepository>(
        [this] { return createWmsRepositoryImpl(client->registry()); });
    repository = &client->registry().get<WmsRepository>();
  }

 private Q_SLOTS:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    start();
  }
  void cleanup() {
    repository = nullptr;
    client.reset();
    dir.reset();
  }

  void readsWhatTheWorkbenchShows() {
    const QList<WarehouseInfo> warehouses = awaitTask(repository->listWarehouses());
    QVERIFY(warehouses.size() >= 3);
    // No receiving location: no stock to show there.
    QCOMPARE(awaitTask(repository->findInventory("WH-BJ", "SKU-1001")), std::nullopt);
    // The receiving stock, not the storage location's nor the lower-case code's.
    QCOMPARE(stockOf("WH-SH", "SKU-1001"), 120);
    QCOMPARE(stockOf("WH-SH", "sku-1001"), 7);
    QVERIFY(awaitTask(repository->findInventory("WH-SH", "SKU-2001"))->frozen);
    const QList<LotInfo> lots = awaitTask(repository->fetchLots("SKU-1001"));
    QCOMPARE(lots.size(), 3);
    QVERIFY(std::any_of(lots.begin(), lots.end(), [](const LotInfo& lot) {
      return lot.name == QLatin1String("LOT-2511-OLD") &&
             lot.lotStatus == QLatin1String("LOT_EXPIRED");
    }));
    const int pickings = int(awaitTask(repository->listPickings()).size());
    QVERIFY(pickings > 0 && pickings <= 20);

    const InventoryInfo stock = *awaitTask(repository->findInventory("WH-SH", "SKU-1001"));
    awaitTask(repository->freezeQuant(stock.quantId));
    QVERIFY(awaitTask(repository->findInventory("WH-SH", "SKU-1001"))->frozen);
    awaitTask(repository->unfreezeQuant(stock.quantId));
    QVERIFY(!awaitTask(repository->findInventory("WH-SH", "SKU-1001"))->frozen);
  }

  // Posted live, then with the server unreachable queued and replayed once.
  void postsLiveAndOffline() {
    awaitTask(repository->submitStocktake({"WH-SH", "SKU-1001", -20}));
    awaitTask(repository->submitInternalTransfer({"WH-SH", "WH-SZ", "SKU-1001", 10}));
    QCOMPARE(stockOf("WH-SH", "SKU-1001"), 90);
    QCOMPARE(stockOf("WH-SZ", "SKU-1001"), 40);

    server().setReachable(false);
    QVERIFY_THROWS_EXCEPTION(WmsQueuedOfflineFailure,
                             awaitTask(repository->submitStocktake({"WH-SH", "SKU-1001", 5})));
    QVERIFY_THROWS_EXCEPTION(
        WmsQueuedOfflineFailure,
        awaitTask(repository->submitInternalTransfer({"WH-SH", "WH-SZ", "SKU-1001", 15})));
    QVERIFY_THROWS_EXCEPTION(
        WmsQueuedOfflineFailure,
        awaitTask(repository->submitInternalTransfer({"WH-SH", "WH-SZ", "SKU-1001", 15})));
    QCOMPARE(outbox->pendingCount(), 3);
    server().setReachable(true);
    QVERIFY(awaitTask(outbox->drain()));
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(outbox->pendingCount(), 0);
    QCOMPARE(stockOf("WH-SH", "SKU-1001"), 65);
    QCOMPARE(stockOf("WH-SZ", "SKU-1001"), 70);
    QCOMPARE(pickingsOf("INTERNAL", "SKU-1001"), 3);
  }

  // The queue file cannot take the posting's record (read-only, locked by another program): the
  // stocktake and the transfer go out all the same, and the queue says that it is stalled.
  void postsWhenTheQueueCannotBeWritten_data() {
    QTest::addColumn<bool>("locked");
    QTest::newRow("read-only") << false;
    QTest::newRow("locked by another program") << true;
  }
  void postsWhenTheQueueCannotBeWritten() {
    QFETCH(bool, locked);
    OutboxDatabaseProbe other(dir->filePath("outbox.sqlite"));
    if (locked)
      other.exec("BEGIN IMMEDIATE");
    else
      other.failWrites(true);
    awaitTask(repository->submitStocktake({"WH-SH", "SKU-1001", -20}));
    awaitTask(repository->submitInternalTransfer({"WH-SH", "WH-SZ", "SKU-1001", 10}));
    QVERIFY(outbox->stalled());
    QCOMPARE(outbox->pendingCount(), 0);
    if (locked)
      other.exec("ROLLBACK");
    else
      other.failWrites(false);
    QCOMPARE(stockOf("WH-SH", "SKU-1001"), 90);
    QCOMPARE(stockOf("WH-SZ", "SKU-1001"), 40);
    QVERIFY(other.ops().isEmpty());
  }

  // The application ends while a stocktake waits for the server: nothing comes back into the
  // repository or the queue that went with it, and the posting's record stays for the next
  // start, which sends it.
  void endingWhileAPostingWaitsKeepsItsRecord() {
    FakeWmsServer::Fault held;
    held.kind = FakeWmsServer::Fault::Kind::hold;
    held.times = 1;
    server().scriptFault(QStringLiteral("/app/v1/stock-pickings"), held);
    QCoro::Task<void> posting = repository->submitStocktake({"WH-SH", "SKU-1001", -20});
    QTRY_COMPARE(server().callCount("POST", "/app/v1/stock-pickings"), 1);
    repository = nullptr;
    client.reset();
    QVERIFY_THROWS_EXCEPTION(WmsFailure, awaitTask(std::move(posting)));
    QCOMPARE(OutboxDatabaseProbe(dir->filePath("outbox.sqlite")).ops().size(), 1);

    start();
    QCOMPARE(outbox->pendingCount(), 1);
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(stockOf("WH-SH", "SKU-1001"), 100);
    QCOMPARE(outbox->pendingCount(), 0);
  }

  void continuesAfterAFailedStep_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("create") << "create@INVENTORY_ADJUSTMENT";
    QTest::newRow("confirm") << "confirm@INVENTORY_ADJUSTMENT";
    QTest::newRow("validate") << "validate@INVENTORY_ADJUSTMENT";
  }
  // A stocktake that fails at any step is queued; its replay makes no second picking and
  // changes the stock once. Outbound pickings are not hit by the fault.
  void continuesAfterAFailedStep() {
    QFETCH(QString, fault);
    server().setActionFault(fault, true);
    QVERIFY_THROWS_EXCEPTION(WmsQueuedOfflineFailure,
                             awaitTask(repository->submitStocktake({"WH-SH", "SKU-3001", 4})));
    server().setActionFault(fault, false);
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(pickingsOf("INVENTORY_ADJUSTMENT", "SKU-3001"), 2);  // the sample one and this
    QCOMPARE(stockOf("WH-SH", "SKU-3001"), 16);
  }

  // Answers lost after the server acted (a create's, then a confirm's, first and on its
  // replay): the keys make every step count once.
  void lostAnswersCountOnce() {
    FakeWmsServer::Fault lost;
    lost.kind = FakeWmsServer::Fault::Kind::applyThenDrop;
    lost.times = 1;
    server().scriptFault(QStringLiteral("/app/v1/stock-pickings"), lost);
    QVERIFY_THROWS_EXCEPTION(WmsQueuedOfflineFailure,
                             awaitTask(repository->submitStocktake({"WH-SH", "SKU-1002", 6})));
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(pickingsOf("INVENTORY_ADJUSTMENT", "SKU-1002"), 1);
    QCOMPARE(stockOf("WH-SH", "SKU-1002"), 70);

    lost.times = 2;
    server().scriptFault(QStringLiteral("/app/v1/stock-pickings/"), lost);
    QVERIFY_THROWS_EXCEPTION(
        WmsQueuedOfflineFailure,
        awaitTask(repository->submitInternalTransfer({"WH-SH", "WH-SZ", "SKU-1002", 4})));
    QVERIFY(!awaitTask(outbox->drain()));
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(pickingsOf("INTERNAL", "SKU-1002"), 2);  // the sample one and this
    QCOMPARE(stockOf("WH-SH", "SKU-1002"), 66);
    QCOMPARE(stockOf("WH-SZ", "SKU-1002"), 4);
  }
};

QTEST_GUILESS_MAIN(TestWmsDemo)
#include "tst_wms_demo.moc"
