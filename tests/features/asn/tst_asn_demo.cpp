#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/outbox/outbox_setup.h"
#include "core/repositories/warehouse_locations.h"
#include "core/transport/http/api_exception.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/asn/domain/asn_failure.h"
#include "features/auth/domain/auth_repository.h"
#include "features/serial/data/serial_repository_impl.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

// The notice repository against the demo server, through the real HTTP stack and outbox.
class TestAsnDemo : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;
  std::unique_ptr<QTemporaryDir> dir;
  OutboxService* outbox = nullptr;
  AsnRepository* repository = nullptr;
  SerialRepository* serials = nullptr;

  // An announced notice and its first line.
  std::pair<AsnInfo, AsnLineInfo> announced() {
    const QList<AsnInfo> page =
        awaitTask(repository->listAsns(50, 1, QString(), QStringLiteral("ASN_ANNOUNCED")));
    for (const AsnInfo& asn : page)
      if (!asn.lines.isEmpty() && asn.lines[0].remainingToReceive() >= 3)
        return {asn, asn.lines[0]};
    return {};
  }

  ReceiveLineDraft receipt(const AsnLineInfo& line, qint64 quantity, QStringList serialNos) {
    ReceiveLineDraft draft;
    draft.asnLineId = line.id;
    draft.skuCode = line.skuCode;
    draft.quantity = quantity;
    draft.lotName = QStringLiteral("LOT-DEMO");
    draft.expiry = QStringLiteral("2027-03-31T00:00:00.000");
    draft.serialNos = std::move(serialNos);
    return draft;
  }

  bool serialKnown(const QString& number) {
    try {
      (void)awaitTask(serials->getByNumber(number));
      return true;
    } catch (const ApiException&) {
      return false;
    }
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
    client->registry().registerLazySingleton<SerialRepository>(
        [this] { return createSerialRepositoryImpl(client->registry()); });
    client->registry().registerLazySingleton<AsnRepository>(
        [this] { return createAsnRepositoryImpl(client->registry()); });
    repository = &client->registry().get<AsnRepository>();
    serials = &client->registry().get<SerialRepository>();
  }

 private Q_SLOTS:
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    start();
  }
  void cleanup() {
    repository = nullptr;
    serials = nullptr;
    client.reset();
    dir.reset();
  }

  void listsAndFinds() {
    const QList<AsnInfo> first = awaitTask(repository->listAsns(20));
    QCOMPARE(first.size(), 20);
    const QList<AsnInfo> second = awaitTask(repository->listAsns(20, 2));
    QCOMPARE(second.size(), 20);
    QVERIFY(awaitTask(repository->listAsns(20, 3)).isEmpty());
    // The fallback search has something to show: numbers share their date part.
    QVERIFY(awaitTask(repository->listAsns(20, 1, QStringLiteral("1214"))).size() > 1);
    for (const char* status :
         {"ASN_DRAFT", "ASN_ANNOUNCED", "ASN_RECEIVING", "ASN_COMPLETED", "ASN_CANCELLED"})
      QVERIFY2(!awaitTask(repository->listAsns(50, 1, QString(), QLatin1String(status))).isEmpty(),
               status);
    const AsnInfo byNumber = awaitTask(repository->getByNumber(QStringLiteral("ASN-20261210-001")));
    QCOMPARE(awaitTask(repository->getById(byNumber.id)), byNumber);
    QVERIFY_THROWS_EXCEPTION(AsnNotFoundFailure,
                             awaitTask(repository->getByNumber(QStringLiteral("ASN-NONE"))));
    const QList<LocationInfo> locations = awaitTask(repository->listLocations({}));
    QVERIFY(locations.contains(LocationInfo{0, QStringLiteral("VIRTUAL-TRANSIT"), "WH-SZ"}));
    QVERIFY(locations.contains(LocationInfo{199, QStringLiteral("A-99-RETIRED"), "WH-SH", true}));
    const QList<ArrivalMatchInfo> matches = awaitTask(repository->listArrivalMatches(byNumber.id));
    QVERIFY(!matches.isEmpty());
    QVERIFY(std::all_of(matches.begin(), matches.end(),
                        [&](const auto& m) { return m.asnId == byNumber.id; }));
  }

  // Receive with serial numbers (registered from the queue after it), put away,
  // confirm names; an over-receipt is refused and changes nothing.
  void receivePutAwayDeclare() {
    const auto [asn, line] = announced();
    QVERIFY(asn.id > 0);
    QVERIFY(awaitTask(repository->receive(asn.id, asn.warehouseCode,
                                          {receipt(line, 2, {"SN-DEMO-1", "SN-DEMO-2"})})) > 0);
    // The serial numbers follow the receipt from the queue.
    QVERIFY(awaitTask(outbox->drain()));
    QVERIFY(serialKnown(QStringLiteral("SN-DEMO-2")));
    AsnInfo after = awaitTask(repository->getById(asn.id));
    QCOMPARE(after.status, QStringLiteral("ASN_RECEIVING"));
    QCOMPARE(after.lines[0].receivedQty, line.receivedQty + 2);
    QCOMPARE(after.lines[0].qcStatus, QStringLiteral("QC_PASS"));

    QVERIFY_THROWS_EXCEPTION(AsnInvalidInputFailure,
                             awaitTask(repository->receive(
                                 asn.id, asn.warehouseCode,
                                 {receipt(line, after.lines[0].remainingToReceive() + 1, {})})));
    QCOMPARE(awaitTask(repository->getById(asn.id)), after);

    // A location the putaway sheet offers for the notice: one of its own warehouse.
    const QList<LocationInfo> offered = warehouse_locations::offered(
        awaitTask(repository->listLocations(asn.warehouseCode)), asn.warehouseCode);
    QVERIFY(!offered.isEmpty());
    QVERIFY(awaitTask(repository->putaway(asn.id, {PutawayLineDraft{line.id, 2, offered[0].id}})) >
            0);
    after = awaitTask(repository->getById(asn.id));
    QCOMPARE(after.lines[0].putawayQty, line.putawayQty + 2);

    QList<DeclareNameLine> names;
    for (const AsnLineInfo& each : after.lines) names << DeclareNameLine{each.id, QString()};
    names[0].declareName = QStringLiteral(" 蓝牙音箱 ");
    awaitTask(repository->confirmDeclareNames(asn.id, names));
    after = awaitTask(repository->getById(asn.id));
    QCOMPARE(after.lines[0].declareNameSnapshot, QStringLiteral("蓝牙音箱"));
    for (qsizetype i = 1; i < after.lines.size(); ++i)
      QVERIFY(after.lines[i].declareNameSnapshot.has_value());
    QCOMPARE(outbox->pendingCount(), 0);
  }

  // A receipt with serial numbers whose record the queue file cannot take (locked by another
  // program) goes out all the same, its serial numbers right after it: the worker did it online,
  // nothing is announced as not applied. The queue says that it is stalled.
  void receiptGoesOutWhenTheQueueCannotBeWritten() {
    const auto [asn, line] = announced();
    QVERIFY(asn.id > 0);
    QSignalSpy drops(outbox, &OutboxService::operationDropped);
    OutboxDatabaseProbe other(dir->filePath("outbox.sqlite"));
    other.exec("BEGIN IMMEDIATE");
    QVERIFY(awaitTask(repository->receive(asn.id, asn.warehouseCode,
                                          {receipt(line, 2, {"SN-LOCK-1", "SN-LOCK-2"})})) > 0);
    other.exec("ROLLBACK");
    QVERIFY(outbox->stalled());
    QCOMPARE(awaitTask(repository->getById(asn.id)).lines[0].receivedQty, line.receivedQty + 2);
    QCOMPARE(drops.size(), 0);
    QVERIFY(serialKnown(QStringLiteral("SN-LOCK-1")));
    QVERIFY(serialKnown(QStringLiteral("SN-LOCK-2")));
    QVERIFY(other.ops().isEmpty());
  }

  // The application ends while a receipt with serial numbers waits for the server: nothing comes
  // back into the repository or the queue that went with it, and the receipt's record, with its
  // serial numbers, stays for the next start, which sends them.
  void endingWhileAReceiptWaitsKeepsItsRecord() {
    const auto [asn, line] = announced();
    QVERIFY(asn.id > 0);
    const QString path = QStringLiteral("/app/v1/asns/%1/receive").arg(asn.id);
    FakeWmsServer::Fault held;
    held.kind = FakeWmsServer::Fault::Kind::hold;
    held.times = 1;
    client->server().scriptFault(path, held);
    QCoro::Task<qint64> receiving =
        repository->receive(asn.id, asn.warehouseCode, {receipt(line, 2, {"SN-END-1"})});
    QTRY_COMPARE(client->server().callCount("POST", path), 1);
    repository = nullptr;
    serials = nullptr;
    client.reset();
    QVERIFY_THROWS_EXCEPTION(AsnFailure, awaitTask(std::move(receiving)));
    QCOMPARE(OutboxDatabaseProbe(dir->filePath("outbox.sqlite")).ops().size(), 2);

    start();
    QCOMPARE(outbox->pendingCount(), 2);
    QVERIFY(awaitTask(outbox->drain()));
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(outbox->pendingCount(), 0);
    QCOMPARE(awaitTask(repository->getById(asn.id)).lines[0].receivedQty, line.receivedQty + 2);
    QVERIFY(serialKnown(QStringLiteral("SN-END-1")));
  }

  // Unreachable: the receipt and its serial numbers are queued; back online, one drain applies
  // the receipt once and registers the serial numbers once.
  void queuedReceiptKeepsItsSerials() {
    const auto [asn, line] = announced();
    QVERIFY(asn.id > 0);
    client->server().setReachable(false);
    QVERIFY_THROWS_EXCEPTION(
        AsnQueuedOfflineFailure,
        awaitTask(repository->receive(asn.id, asn.warehouseCode,
                                      {receipt(line, 2, {"SN-OFF-1", "SN-OFF-2"})})));
    QCOMPARE(outbox->pendingCount(), 2);
    client->server().setReachable(true);
    QVERIFY(awaitTask(outbox->drain()));
    QVERIFY(awaitTask(outbox->drain()));
    QCOMPARE(outbox->pendingCount(), 0);
    QCOMPARE(
        client->server().callCount("POST", QStringLiteral("/app/v1/asns/%1/receive").arg(asn.id)),
        1);
    QCOMPARE(client->server().callCount("POST", QStringLiteral("/app/v1/serials:register")), 1);
    QCOMPARE(awaitTask(repository->getById(asn.id)).lines[0].receivedQty, line.receivedQty + 2);
    QVERIFY(serialKnown(QStringLiteral("SN-OFF-1")));
    QVERIFY(serialKnown(QStringLiteral("SN-OFF-2")));
  }
};

QTEST_GUILESS_MAIN(TestAsnDemo)
#include "tst_asn_demo.moc"
