#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

#include "features/wave/domain/wave_failure.h"
#include "features/wave/fake_wave_repository.h"
#include "features/wave/presentation/wave_cubit.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"

namespace {

const WaveListReady& list(const WaveCubit& cubit) {
  return std::get<WaveListReady>(cubit.state());
}

const WaveDetailReady& detail(const WaveCubit& cubit) {
  return std::get<WaveDetailReady>(cubit.state());
}

bool reached(const FakeWaveRepository& repo, int calls) {
  return QTest::qWaitFor([&] { return repo.calls.size() >= calls; }, kWaitMs);
}

// A draft wave 7 shown on its detail page, with an earlier run result.
struct DetailShown {
  DetailShown() {
    repo.waves[7] = makeWave(7, QStringLiteral("WAVE_DRAFT"), 3);
    awaitTask(cubit.refreshDetail(7));
    repo.calls.clear();
  }
  FakeWaveRepository repo;
  WaveCubit cubit{repo};
};

}  // namespace

class TestWaveCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // 20 → more; a following empty page ends it and keeps the items; 19 → none, and loadMore
  // then asks for nothing.
  void paging_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("hasMore");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("full page") << 20 << true << QStringList{"list 1", "list 2"};
    QTest::newRow("19") << 19 << false << QStringList{"list 1"};
  }
  void paging() {
    QFETCH(int, first);
    FakeWaveRepository repo;
    repo.pages[1] = wavesFrom(1, first);
    WaveCubit cubit(repo);
    awaitTask(cubit.load());
    QTEST(list(cubit).hasMore, "hasMore");
    awaitTask(cubit.loadMore());
    QTEST(repo.calls, "calls");
    QCOMPARE(list(cubit).items, repo.pages[1]);
    QVERIFY(!list(cubit).hasMore);
    QVERIFY(!list(cubit).loadingMore);
  }

  void furtherPagesAppendUntilShort() {
    FakeWaveRepository repo;
    repo.pages[1] = wavesFrom(1, 20);
    repo.pages[2] = wavesFrom(21, 20);
    repo.pages[3] = wavesFrom(41, 5);
    WaveCubit cubit(repo);
    awaitTask(cubit.load());
    awaitTask(cubit.loadMore());
    QVERIFY(list(cubit).hasMore);
    awaitTask(cubit.loadMore());
    QCOMPARE(list(cubit).items, repo.pages[1] + repo.pages[2] + repo.pages[3]);
    QVERIFY(!list(cubit).hasMore);
    QCOMPARE(cubit.page(), 3);
  }

  // A further page is asked for once while it loads, never before the list is there; a failed
  // one leaves the list as it was, and the next loadMore asks for the same page again.
  void loadMoreGuardsAndFailure() {
    FakeWaveRepository repo;
    repo.pages[1] = wavesFrom(1, 20);
    WaveCubit cubit(repo);
    awaitTask(cubit.loadMore());  // still loading
    QVERIFY(repo.calls.isEmpty());
    awaitTask(cubit.load());
    repo.holdLists = true;
    QSignalSpy messages(&cubit, &WaveCubit::messageKeyRaised);
    auto first = cubit.loadMore();
    QVERIFY(list(cubit).loadingMore);
    awaitTask(cubit.loadMore());
    QCOMPARE(repo.calls, (QStringList{"list 1", "list 2"}));
    repo.listError = std::make_exception_ptr(WaveNetworkFailure());
    repo.heldLists.settle(1, 0);
    awaitTask(std::move(first));
    QCOMPARE(list(cubit).items, repo.pages[1]);
    QVERIFY(list(cubit).hasMore);
    QVERIFY(!list(cubit).loadingMore);
    QCOMPARE(messages.size(), 0);
    repo.holdLists = false;
    repo.listError = nullptr;
    awaitTask(cubit.loadMore());
    QCOMPARE(repo.calls.last(), QStringLiteral("list 2"));
  }

  // A reload that starts while a further page is on its way drops that page when it comes.
  void reloadDropsLatePage() {
    FakeWaveRepository repo;
    repo.pages[1] = wavesFrom(1, 20);
    repo.pages[2] = wavesFrom(21, 20);
    WaveCubit cubit(repo);
    awaitTask(cubit.load());
    repo.holdLists = true;
    auto more = cubit.loadMore();
    auto reload = cubit.load();
    QVERIFY(cubit.loading());
    repo.heldLists.settle(2, 0);  // the reload's first page
    awaitTask(std::move(reload));
    repo.heldLists.settle(1, 0);  // the late second page
    awaitTask(std::move(more));
    QCOMPARE(list(cubit).items, repo.pages[1]);
    QVERIFY(!list(cubit).loadingMore);
    QCOMPARE(cubit.page(), 1);
  }

  // After the queue sent a step, the pages loaded so far are read again with no loading state in
  // between; one that fails to read leaves the list shown and tells nothing itself (the queue's
  // watch tells it for every page alike), and a list that had failed loads anew.
  void rereadListQuietly() {
    FakeWaveRepository repo;
    repo.pages[1] = wavesFrom(1, 20);
    repo.pages[2] = wavesFrom(21, 5);
    WaveCubit cubit(repo);
    awaitTask(cubit.load());
    awaitTask(cubit.loadMore());
    const QList<WaveInfo> before = list(cubit).items;
    repo.pages[2][0].status = QStringLiteral("WAVE_COMPLETED");
    repo.calls.clear();
    QList<bool> loading;
    connect(&cubit, &StateHolder::stateChanged, this, [&] { loading << cubit.loading(); });
    awaitTask(cubit.rereadList());
    QCOMPARE(repo.calls, (QStringList{"list 1", "list 2"}));
    QVERIFY(!loading.contains(true));
    QCOMPARE(list(cubit).items.size(), 25);
    QCOMPARE(list(cubit).items.at(20).status, QStringLiteral("WAVE_COMPLETED"));
    QVERIFY(!list(cubit).hasMore);
    QCOMPARE(cubit.page(), 2);

    repo.listError = std::make_exception_ptr(WaveNetworkFailure());
    QSignalSpy keys(&cubit, &WaveCubit::messageKeyRaised);
    QSignalSpy messages(&cubit, &StateHolder::messageRaised);
    QVERIFY(!awaitTask(cubit.rereadList()));
    QCOMPARE(list(cubit).items.at(20).status, QStringLiteral("WAVE_COMPLETED"));
    QCOMPARE(keys.size() + messages.size(), 0);

    awaitTask(cubit.load());
    QVERIFY(cubit.failed());
    repo.listError = nullptr;
    awaitTask(cubit.rereadList());
    QCOMPARE(list(cubit).items, repo.pages[1]);
    QVERIFY(before != list(cubit).items);
  }

  void failuresGiveTheirKey_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("key");
    QTest::newRow("not found") << std::make_exception_ptr(WaveNotFoundFailure()) << "waveNotFound";
    QTest::newRow("network") << std::make_exception_ptr(WaveNetworkFailure()) << "waveNetwork";
    QTest::newRow("other error") << std::make_exception_ptr(std::runtime_error("bad status"))
                                 << "waveUnknown";
  }
  void failuresGiveTheirKey() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, key);
    // Only the failure nobody expected is written down, at a level a release build shows.
    LogCapture log("tarvolt.failure", LogCapture::Levels::AsConfigured);
    FakeWaveRepository repo;
    repo.listError = error;
    repo.getError = error;
    WaveCubit cubit(repo);
    QSignalSpy messages(&cubit, &WaveCubit::messageKeyRaised);
    awaitTask(cubit.load());
    QCOMPARE(std::get<WaveFailureState>(cubit.state()).message, key);
    awaitTask(cubit.refreshDetail(0));
    QCOMPARE(std::get<WaveFailureState>(cubit.state()).message, key);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(log.contains("std::runtime_error: bad status"), key == "waveUnknown");
  }

  // Run and cancel: the counts and success key; a cancel drops the earlier result; the read after
  // a success that fails still reports the success.
  void runThenCancel() {
    DetailShown f;
    f.repo.runResult = {2, 1};
    WaveInfo after = makeWave(7, QStringLiteral("WAVE_RUNNING"), 3, 2);
    f.repo.waves[7] = after;
    QSignalSpy messages(&f.cubit, &WaveCubit::messageKeyRaised);
    awaitTask(f.cubit.run(7));
    QCOMPARE(f.repo.calls, (QStringList{"run 7", "get 7"}));
    QCOMPARE(detail(f.cubit).wave, after);
    QCOMPARE(detail(f.cubit).lastResult, (WaveRunResult{2, 1}));
    QCOMPARE(detail(f.cubit).message, QStringLiteral("waveRunDone"));
    QVERIFY(!detail(f.cubit).busy);
    QCOMPARE(messages.takeFirst().at(0).toString(), QStringLiteral("waveRunDone"));

    f.cubit.clearMessage();
    QCOMPARE(detail(f.cubit).message, std::nullopt);
    QSignalSpy changes(&f.cubit, &StateHolder::stateChanged);
    f.cubit.clearMessage();
    QCOMPARE(changes.size(), 0);

    f.repo.getError = std::make_exception_ptr(WaveNetworkFailure());
    awaitTask(f.cubit.cancel(7));
    QCOMPARE(detail(f.cubit).wave, after);
    QCOMPARE(detail(f.cubit).lastResult, std::nullopt);
    QCOMPARE(detail(f.cubit).message, QStringLiteral("waveCancelled"));
  }

  // A refused run reads the wave again and keeps the earlier result; a failing second read keeps
  // the wave shown. A refused cancel reads nothing.
  void failedActions_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("rereadFails");
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("status");
    const auto rejected = std::make_exception_ptr(WaveRejectedFailure());
    const auto queued = std::make_exception_ptr(WaveQueuedOfflineFailure());
    QTest::newRow("run rejected") << true << false << rejected << "waveRejected"
                                  << QStringList{"run 7", "get 7"} << "WAVE_RUNNING";
    QTest::newRow("run queued, still offline") << true << true << queued << "waveQueuedOffline"
                                               << QStringList{"run 7", "get 7"} << "WAVE_DRAFT";
    QTest::newRow("cancel rejected")
        << false << false << rejected << "waveRejected" << QStringList{"cancel 7"} << "WAVE_DRAFT";
  }
  void failedActions() {
    QFETCH(bool, running);
    QFETCH(bool, rereadFails);
    QFETCH(std::exception_ptr, error);
    DetailShown f;
    f.repo.runResult = {1, 2};
    awaitTask(f.cubit.run(7));
    f.cubit.clearMessage();
    f.repo.calls.clear();
    // What the server holds now; read only when the wave is read again.
    f.repo.waves[7] = makeWave(7, QStringLiteral("WAVE_RUNNING"), 3);
    if (rereadFails) f.repo.getError = std::make_exception_ptr(WaveNetworkFailure());
    f.repo.runError = error;
    f.repo.cancelError = error;
    awaitTask(running ? f.cubit.run(7) : f.cubit.cancel(7));
    QTEST(f.repo.calls, "calls");
    QTEST(detail(f.cubit).message.value_or(QString()), "key");
    QCOMPARE(detail(f.cubit).lastResult, (WaveRunResult{1, 2}));
    QVERIFY(!detail(f.cubit).busy);
    // The draft shown before, unless the wave was read again after the failure.
    QTEST(detail(f.cubit).wave.status, "status");
  }

  // A second run or cancel while one is in flight, and either outside a shown wave, sends
  // nothing.
  void actionGuards() {
    FakeWaveRepository repo;
    WaveCubit cubit(repo);
    awaitTask(cubit.run(7));
    awaitTask(cubit.cancel(7));
    repo.getError = std::make_exception_ptr(WaveNotFoundFailure());
    awaitTask(cubit.refreshDetail(7));
    awaitTask(cubit.run(7));
    QCOMPARE(repo.calls, QStringList{"get 7"});

    DetailShown f;
    f.repo.holdActions = true;
    auto first = f.cubit.run(7);
    QVERIFY(f.cubit.busy());
    awaitTask(f.cubit.run(7));
    awaitTask(f.cubit.cancel(7));
    QVERIFY(reached(f.repo, 1));
    QCOMPARE(f.repo.calls, QStringList{"run 7"});
    f.repo.heldActions.settle(0, 0);
    awaitTask(std::move(first));
    QVERIFY(!f.cubit.busy());
  }

  // A pull to refresh while a run is in flight reads nothing and keeps the wave busy, so the
  // run cannot be started a second time before the first has ended.
  void refreshDuringRunKeepsItBusy() {
    DetailShown f;
    f.repo.holdActions = true;
    auto first = f.cubit.run(7);
    QVERIFY(reached(f.repo, 1));
    awaitTask(f.cubit.refreshDetail(7));
    QVERIFY(f.cubit.busy());
    awaitTask(f.cubit.run(7));
    QCOMPARE(f.repo.calls, QStringList{"run 7"});
    f.repo.heldActions.settle(0, 0);
    awaitTask(std::move(first));
    QVERIFY(!f.cubit.busy());
  }

  // A run asked for while the wave is being read again is refused without dropping that read.
  void runDuringReadLeavesTheRead() {
    DetailShown f;
    f.repo.holdGets = true;
    auto read = f.cubit.refreshDetail(7);
    awaitTask(f.cubit.run(7));
    f.repo.heldGets.settle(1, 0);  // the first read made the page
    awaitTask(std::move(read));
    QCOMPARE(f.repo.calls, QStringList{"get 7"});
    QCOMPARE(detail(f.cubit).wave, f.repo.waves[7]);
  }

  void closedHolderPublishesNothing() {
    DetailShown f;
    f.repo.holdActions = true;
    auto run = f.cubit.run(7);
    f.cubit.close();
    QSignalSpy changes(&f.cubit, &StateHolder::stateChanged);
    f.repo.heldActions.settle(0, 0);
    awaitTask(std::move(run));
    QCOMPARE(changes.size(), 0);
  }
};

QTEST_GUILESS_MAIN(TestWaveCubit)
#include "tst_wave_cubit.moc"
