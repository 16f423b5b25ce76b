#include <QtTest>

#include "core/connectivity/connectivity_bloc.h"
#include "core/outbox/online_flags.h"
#include "core/outbox/outbox_replayer.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_setup.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/api_exception.h"
#include "support/connectivity/fake_connectivity_monitor.h"
#include "support/log_capture.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"

using namespace std::chrono_literals;

namespace {

// A queue with one operation whose replay fails until `reachable` is set.
struct ReplayerFixture : OutboxFixture {
  explicit ReplayerFixture(OutboxRetryPace pace = {20ms, 20ms}) {
    outbox = makeService();
    outbox->registerHandler("x", recorder("x", [this] {
                              if (!reachable)
                                throw ApiException(std::nullopt, "network error",
                                                   ApiExceptionCategory::network);
                            }));
    awaitTask(outbox->enqueue("x", {}));
    replayer = std::make_unique<OutboxReplayer>(*outbox, pace);
  }
  bool reachable = false;
  std::unique_ptr<OutboxService> outbox;
  std::unique_ptr<OutboxReplayer> replayer;
  OnlineFlags flags;
};

}  // namespace

class TestOutboxReplayer : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void startDrainsAtOnceAndRetriesWhileOnline() {
    ReplayerFixture f;
    f.replayer->start(&f.flags);
    // At once, before any flag arrived, then again on the pace (20 ms) while it fails: how many
    // times by now depends on the machine's speed.
    QTRY_VERIFY(!f.replayed.isEmpty());
    QTRY_VERIFY(f.replayed.size() >= 2);
    f.reachable = true;
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
    QTRY_VERIFY(!f.outbox->isBusy());
    QVERIFY(!f.replayer->retryArmed());
    // Once through, nothing more goes.
    const qsizetype sent = f.replayed.size();
    QTest::qWait(60);
    QCOMPARE(f.replayed.size(), sent);
  }

  void retryWhileOfflineWaitsForTheNextTrueFlag() {
    ReplayerFixture f;
    f.replayer->start(&f.flags);
    f.flags.push(false);
    QVERIFY(!f.outbox->online());
    QTRY_VERIFY(!f.replayer->retryArmed());  // the retry fired, offline: no drain
    QTRY_COMPARE(f.replayed.size(), 1);
    QTRY_VERIFY(!f.replayer->retryArmed());
    f.reachable = true;
    f.flags.push(true);
    QTRY_COMPARE(f.replayed.size(), 2);
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
  }

  void drainFoundBusyArmsARetry() {
    ReplayerFixture f;
    Gate gate;
    f.outbox->registerHandler("x", f.gated("x", &gate));
    auto running = f.outbox->drain();
    f.replayer->start(&f.flags);
    QTRY_VERIFY(f.replayer->retryArmed());
    QTRY_COMPARE(f.replayed.size(), 1);  // held at the gate
    gate.open();
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
  }

  // Each retry that keeps the operation doubles the next delay up to the cap; the connection's
  // return, a sign-in and a drain that went through start the pace again.
  void retriesArePacedAndStartAgain_data() {
    QTest::addColumn<QString>("event");
    QTest::newRow("connection returns") << "online";
    QTest::newRow("sign-in") << "signIn";
    QTest::newRow("drain went through") << "success";
  }
  void retriesArePacedAndStartAgain() {
    QFETCH(QString, event);
    ReplayerFixture f({1h, 3h});
    f.replayer->start(&f.flags);
    QTRY_VERIFY(f.replayer->retryArmed());
    QVERIFY(f.replayer->nextRetryDelay() == 2h);
    awaitTask(f.replayer->_drainWithRetry());
    QVERIFY(f.replayer->nextRetryDelay() == 3h);
    awaitTask(f.replayer->_drainWithRetry());
    QVERIFY(f.replayer->nextRetryDelay() == 3h);

    if (event == "online") {
      f.flags.push(true);
    } else if (event == "signIn") {
      f.replayer->signedIn();
    } else {
      f.reachable = true;
      awaitTask(f.replayer->_drainWithRetry());
      QTRY_VERIFY(!f.outbox->isBusy());
      QVERIFY(!f.replayer->retryArmed());
      QVERIFY(f.replayer->nextRetryDelay() == 1h);
      f.reachable = false;
      awaitTask(f.outbox->enqueue("x", {}));
    }
    QTRY_VERIFY(!f.outbox->isBusy());
    // The drain that the event started (or the operation stored after the success) armed the
    // first step again.
    QTRY_VERIFY(f.replayer->retryArmed());
    QVERIFY(f.replayer->nextRetryDelay() == 2h);
  }

  // An operation stored while nothing was scheduled (the queue had drained) is retried on the
  // pace, without a connectivity change or a sign-in.
  void operationStoredLaterIsRetriedOnThePace() {
    ReplayerFixture f;
    f.reachable = true;
    f.replayer->start(&f.flags);
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
    QTRY_VERIFY(!f.outbox->isBusy());
    QVERIFY(!f.replayer->retryArmed());
    f.reachable = false;
    awaitTask(f.outbox->enqueue("x", {}));
    QTRY_VERIFY(f.replayer->retryArmed());
    QTRY_VERIFY(f.replayed.size() >= 2);  // a paced retry, still failing
    f.reachable = true;
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
    QTRY_VERIFY(!f.outbox->isBusy());
    QVERIFY(!f.replayer->retryArmed());
  }

  // Another call's answer drains at once; one such drain that keeps the operation leaves the
  // next answers to the paced retry.
  void anotherCallAnsweredDrainsAtOnce() {
    ReplayerFixture f({1h, 1h});
    f.replayer->start(&f.flags);
    QTRY_COMPARE(f.replayed.size(), 1);
    QTRY_VERIFY(!f.outbox->isBusy());
    f.replayer->serverAnswered();
    QTRY_COMPARE(f.replayed.size(), 2);
    QTRY_VERIFY(!f.outbox->isBusy());
    f.replayer->serverAnswered();
    QTRY_COMPARE(f.replayed.size(), 2);
    QTRY_VERIFY(f.replayer->retryArmed());

    f.reachable = true;
    f.flags.push(true);  // a paced or connectivity drain lets the answers in again
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
    // The queue empties before its drain ends; an answer that comes while a drain runs is that
    // drain's own and starts nothing, so the next operation is stored once it is over.
    QTRY_VERIFY(!f.outbox->isBusy());
    f.reachable = false;
    awaitTask(f.outbox->enqueue("x", {}));
    f.reachable = true;
    f.replayer->serverAnswered();
    QTRY_COMPARE(f.replayed.size(), 4);
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
    f.replayer->serverAnswered();  // nothing waits: nothing to send
    QTRY_COMPARE(f.replayed.size(), 4);
  }

  // Work asked to go now drains at once while online; asked while a drain runs (which read the
  // queue before it was stored), it goes right after that drain rather than at the next retry.
  void askedDrainGoesNowOrRightAfterTheRunningOne() {
    ReplayerFixture f({1h, 1h});
    f.reachable = true;
    f.outbox->setOnline(false);
    f.outbox->requestDrain();
    QVERIFY(f.replayed.isEmpty());  // offline: the connection's return drains instead

    f.outbox->setOnline(true);
    Gate gate;
    f.outbox->registerHandler("x", f.gated("x", &gate));
    f.outbox->requestDrain();
    QTRY_COMPARE(f.replayed.size(), 1);  // held at the gate
    f.outbox->registerHandler("y", f.recorder("y", [] {}));
    awaitTask(f.outbox->enqueue("y", {}));
    f.outbox->requestDrain();
    gate.open();
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
    QTRY_COMPARE(f.replayed, (QStringList{"x", "y {}"}));
  }

  // A drain that meets a store failure (another program holds the file: not even a read goes
  // through) is tried again on the pace, so that the queue goes on by itself once it can.
  void storeFailureArmsTheRetry() {
    ReplayerFixture f(OutboxRetryPace{std::chrono::minutes(1), std::chrono::minutes(1)});
    LogCapture log;
    f.probe().exec("BEGIN EXCLUSIVE");
    f.replayer->start(&f.flags);
    QTRY_VERIFY_WITH_TIMEOUT(f.replayer->retryArmed(), 30000);
    QVERIFY(f.replayed.isEmpty());
    f.probe().exec("ROLLBACK");
  }

  void signingInDrainsOnlyWhileOnline() {
    ReplayerFixture f({30s, 30s});
    f.reachable = true;
    f.signOut();
    f.replayer->start(&f.flags);
    QVERIFY(f.replayed.isEmpty());  // nobody to replay for
    f.flags.push(false);
    f.signIn(7);
    f.replayer->signedIn();
    QVERIFY(f.replayed.isEmpty());
    f.flags.push(true);
    QTRY_COMPARE(f.replayed.size(), 1);
    QTRY_COMPARE(f.outbox->pendingCount(), 0);
  }

  void startAgainReplacesTheSubscription() {
    ReplayerFixture f({30s, 30s});
    OnlineFlags other;
    f.replayer->start(&other);
    f.replayer->start(&f.flags);  // the first start's drain still runs: this one finds it busy
    QTRY_COMPARE(f.replayed.size(), 1);
    QTRY_VERIFY(!f.outbox->isBusy());
    other.push(true);
    QTest::qWait(20);
    QCOMPARE(f.replayed.size(), 1);
    f.flags.push(true);
    QTRY_COMPARE(f.replayed.size(), 2);
  }

  void startUpReplaysForTheUserWhoSignsIn() {
    OutboxFixture f;
    {
      auto earlierRun = f.makeService();
      f.signIn(5);
      awaitTask(earlierRun->enqueue("op", QJsonObject{{"n", 1}}));
    }
    MemorySecretStore secrets;
    f.registry->registerSingleton(std::make_unique<UserAuthCache>(*f.store, secrets));
    f.registry->registerLazySingleton<ConnectivityBloc>([] {
      return std::make_unique<ConnectivityBloc>(
          std::make_unique<FakeConnectivityMonitor>(QList{ConnectionKind::wifi}));
    });

    OutboxService* outbox = awaitTask(initOutbox(*f.registry, f.options));
    QCOMPARE(&f.registry->get<OutboxService>(), outbox);
    QCOMPARE(outbox->pendingCount(), 0);  // nobody signed in: nothing anyone here would send
    QSignalSpy pending(outbox, &OutboxService::pendingCountChanged);
    outbox->registerHandler("op", f.recorder("op"));
    startOutboxReplayer(*f.registry);
    QVERIFY(f.registry->isCreated<ConnectivityBloc>());
    QTest::qWait(20);  // the first drain and the first connectivity report: nobody signed in
    QVERIFY(f.replayed.isEmpty());

    UserAuthCache& auth = f.registry->get<UserAuthCache>();
    awaitTask(auth.saveAuthInfo(makeTestJwt({{"uid", 5}}), QStringLiteral("refresh")));
    QTRY_COMPARE(f.replayed, QStringList{"op {\"n\":1}"});
    QTRY_COMPARE(outbox->pendingCount(), 0);
    // The sign-in showed the user's operation as pending before the replay sent it.
    QCOMPARE(pending.size(), 2);
    QCOMPARE(pending[0][0].toInt(), 1);
  }

  void restartReplaysStoredWorkWhenTheMonitorTurnsOnline() {
    OutboxFixture f;
    {
      auto earlierRun = f.makeService();
      for (int i = 1; i <= 3; ++i) awaitTask(earlierRun->enqueue("op", QJsonObject{{"n", i}}));
    }

    bool reachable = false;
    auto outbox = f.makeService();
    outbox->registerHandler("op", f.recorder("op", [&reachable] {
      if (!reachable)
        throw ApiException(std::nullopt, "network error", ApiExceptionCategory::network);
    }));
    awaitTask(outbox->init());
    QCOMPARE(outbox->pendingCount(), 3);

    auto monitor = std::make_unique<FakeConnectivityMonitor>(QList{ConnectionKind::none});
    FakeConnectivityMonitor* network = monitor.get();
    ConnectivityBloc connectivity(std::move(monitor));
    OutboxReplayer replayer(*outbox, {30s, 30s});  // no retry fires here
    replayer.start(OnlineFlags::fromConnectivity(&connectivity, &replayer));
    QTRY_COMPARE(f.replayed, QStringList{"op {\"n\":1}"});
    QTRY_VERIFY(!outbox->online());
    QTRY_VERIFY(!outbox->isBusy());

    reachable = true;
    network->goOnline();
    QTRY_COMPARE(outbox->pendingCount(), 0);
    QCOMPARE(f.replayed,
             (QStringList{"op {\"n\":1}", "op {\"n\":1}", "op {\"n\":2}", "op {\"n\":3}"}));
  }

  // A file that another program holds locked from before the queue first opened it: the window's
  // thread never waits for it (what waits is not known yet, a key is issued at once; whether
  // something waits for a record is answered as not known), the queue says it is stalled, and once
  // the lock goes the paced retry sends what waits without anything else asking for it.
  void fileLockedFromTheStartGoesOnByItselfOnceFree() {
    OutboxFixture f;
    {
      auto first = f.makeService();
      for (const char* n : {"a", "b"}) awaitTask(first->enqueue("x", {{"n", n}}));
    }
    f.probe().exec("BEGIN EXCLUSIVE");
    auto unlock = qScopeGuard([&] { f.probe().exec("ROLLBACK"); });
    auto outbox = f.makeService();
    outbox->registerHandler("x", f.recorder("x"));
    OutboxReplayer replayer(*outbox, OutboxRetryPace{20ms, 20ms});
    OnlineFlags flags;
    replayer.start(&flags);

    QCOMPARE(outbox->waitingOf({"x"}), QList<QueuedOperation>{});
    // Whether something waits for a record is not guessed: it cannot be known now.
    QVERIFY_THROWS_EXCEPTION(
        OutboxWaitingUnknownError,
        awaitTask(outbox->hasPending("x", [](const QJsonObject&) { return true; })));
    QVERIFY(!outbox->waitingKnown());
    QVERIFY(!outbox->issueKey().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(outbox->stalled(), 30000);
    QVERIFY(!outbox->waitingKnown());
    QCOMPARE(outbox->pendingCount(), 0);
    QVERIFY(f.replayed.isEmpty());

    unlock.dismiss();
    f.probe().exec("ROLLBACK");
    QTRY_COMPARE_WITH_TIMEOUT(f.replayed.size(), 2, 30000);
    QCOMPARE(f.replayed, (QStringList{"x {\"n\":\"a\"}", "x {\"n\":\"b\"}"}));
    QTRY_VERIFY_WITH_TIMEOUT(!outbox->stalled(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(outbox->pendingCount(), 0, 30000);
    QVERIFY(outbox->waitingKnown());
  }
};

QTEST_GUILESS_MAIN(TestOutboxReplayer)
#include "tst_outbox_replayer.moc"
