/*
 * Each test gets a fresh demo client, logs in as the picker and builds the loading repository from
 * that client's registry. cleanup releases them in reverse order. The tests read the sample lists
 * by status, take two packed pickings through a list's whole life (create, remove and add a line,
 * mark loaded, hand over), and check that an unknown picking number fails with status 404.
 */
#include <QtTest>

#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_repository.h"
#include "features/loading/data/loading_repository_impl.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

// The loading repository against the demo server, through the real HTTP stack.
class TestLoadingDemo : public QObject {
  Q_OBJECT

  std::unique_ptr<DemoClient> client;
  std::unique_ptr<LoadingRepository> repository;

 private Q_SLOTS:
  void init() {
    client = std::make_unique<DemoClient>();
    awaitTask(client->registry().get<AuthRepository>().login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));
    // Built only after awaitTask has run the login to completion.
    repository = createLoadingRepositoryImpl(client->registry());
  }
  void cleanup() {
    // The repository was made from the client's registry, so it is released before the client.
    repository.reset();
    client.reset();
  }

  void sampleListsInEveryStatus() {
    QStringList statuses;
    for (const LoadingListInfo& list : awaitTask(repository->listLoadingLists()))
      statuses << list.status;
    // The demo data must hold at least one list in each of these four statuses.
    for (const char* status : {"LOADING", "LOADED", "HANDOVER", "CANCELLED"})
      QVERIFY2(statuses.contains(status), status);
    const QList<LoadingListInfo> loaded = awaitTask(repository->listLoadingLists("LOADED"));
    QVERIFY(!loaded.isEmpty());
    // The filtered read must be non-empty and hold LOADED lists only.
    QVERIFY(std::all_of(loaded.begin(), loaded.end(),
                        [](const auto& l) { return l.status == QLatin1String("LOADED"); }));
  }

  void createLoadAndHandOver() {
    const ScannedPicking first = awaitTask(repository->lookupPicking("OUT-20261215-101"));
    const ScannedPicking second = awaitTask(repository->lookupPicking("OUT-20261215-102"));
    QCOMPARE(first.state, QStringLiteral("PACKED"));
    // Both pickings must share one warehouse, whose code the new list is created with.
    QCOMPARE(first.fromWarehouseCode, second.fromWarehouseCode);
    // Creates a list from the two picking ids; it starts in LOADING with one line per picking and
    // a loading number filled in.
    const LoadingListInfo created = awaitTask(repository->createLoadingList(
        "SF", "", "", {first.id, second.id}, "", "沪A·00001", first.fromWarehouseCode));
    QCOMPARE(created.status, QStringLiteral("LOADING"));
    QCOMPARE(created.lines.size(), 2);
    QVERIFY(!created.loadingNumber.isEmpty());

    // Removing the second line and adding its picking back each return the updated list: 1 line,
    // then 2.
    const LoadingListInfo shrunk =
        awaitTask(repository->removeLine(created.id, created.lines[1].id));
    QCOMPARE(shrunk.lines.size(), 1);
    QCOMPARE(awaitTask(repository->addLines(created.id, {second.id})).lines.size(), 2);

    // Mark loaded and handover are checked through fresh reads of the list rather than through
    // their results.
    awaitTask(repository->markLoaded(created.id));
    QCOMPARE(awaitTask(repository->getLoadingList(created.id)).status, QStringLiteral("LOADED"));
    awaitTask(repository->handover(created.id, "赵磊", ""));
    const LoadingListInfo handed = awaitTask(repository->getLoadingList(created.id));
    QCOMPARE(handed.status, QStringLiteral("HANDOVER"));
    QCOMPARE(handed.handoverTo, QStringLiteral("赵磊"));
  }

  void unknownPickingIsNotFound() {
    try {
      (void)awaitTask(repository->lookupPicking("OUT/NONE"));
      QFAIL("no failure");
    } catch (const ApiException& e) {
      // statusCode returns an optional, so the expected value is an optional holding 404.
      QCOMPARE(e.statusCode(), std::optional<int>(404));
    }
  }
};

QTEST_GUILESS_MAIN(TestLoadingDemo)
#include "tst_loading_demo.moc"
