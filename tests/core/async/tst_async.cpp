#include <qcoro/qcorotimer.h>
#include <QTimer>
#include <QtTest>

#include "core/async/clock.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/async/read_pages_again.h"
#include "core/utilities/diagnostics.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/test_registry.h"

namespace {

QCoro::Task<void> sleepMs(int ms) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  co_await timer;
}

// Counts, outside itself, the steps its coroutine took after resuming.
class Worker : public QObject {
 public:
  explicit Worker(int* resumed) : resumed_(resumed) {}
  QCoro::Task<void> work() {
    CoGuard guard(this);
    co_await sleepMs(20);
    if (!guard) co_return;
    ++*resumed_;
  }

 private:
  int* resumed_;
};

// The same, not a QObject: its guard watches the CoLifetime it owns.
class PlainWorker {
 public:
  explicit PlainWorker(int* resumed) : resumed_(resumed) {}
  QCoro::Task<void> work() {
    const CoGuard guard(lifetime_);
    co_await sleepMs(20);
    if (!guard) co_return;
    ++*resumed_;
  }

 private:
  int* resumed_;
  CoLifetime lifetime_;
};

// Starts the coroutines of two workers, destroys one while they wait: only the other resumes.
template <class W>
void destroyOneOfTwo() {
  int aliveResumed = 0;
  int doomedResumed = 0;
  auto* alive = new W(&aliveResumed);
  auto* doomed = new W(&doomedResumed);
  detached(alive->work(), "alive");
  detached(doomed->work(), "doomed");
  delete doomed;  // destroyed while its coroutine is suspended
  QTRY_COMPARE(aliveResumed, 1);
  QTest::qWait(30);
  QCOMPARE(doomedResumed, 0);
  delete alive;
}

QCoro::Task<void> failing(int* reached) {
  co_await sleepMs(5);
  ++*reached;
  throw std::runtime_error("disk full");
}

QCoro::Task<QString> answer(QString text) {
  co_await sleepMs(1);
  co_return text;
}

QCoro::Task<QString> refusal() {
  co_await sleepMs(1);
  throw std::runtime_error("refused");
}

QCoro::Task<void> throwsNonStandard() {
  co_await sleepMs(5);
  throw 42;
}

}  // namespace

class TestAsync : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void guardStopsCoroutineOfDestroyedObject_data() {
    QTest::addColumn<bool>("plain");
    QTest::newRow("a QObject") << false;
    QTest::newRow("an object with a CoLifetime") << true;
  }
  void guardStopsCoroutineOfDestroyedObject() {
    QFETCH(bool, plain);
    if (plain)
      destroyOneOfTwo<PlainWorker>();
    else
      destroyOneOfTwo<Worker>();
  }

  // A copied object has a life of its own: the end of the original (or of the one it was
  // assigned from) stops the coroutines of that one only.
  void aCopyHasItsOwnLifetime() {
    auto original = std::make_unique<CoLifetime>();
    const CoGuard ofOriginal(*original);
    const CoLifetime copy(*original);
    CoLifetime assigned;
    assigned = *original;
    const CoGuard ofCopy(copy);
    const CoGuard ofAssigned(assigned);
    original.reset();
    QVERIFY(!ofOriginal);
    QVERIFY(ofCopy);
    QVERIFY(ofAssigned);
  }

  // A reading of several pages asks for no further page once its holder has gone: `read`
  // reaches the holder's repository, which may have gone after it.
  void noFurtherPageForAHolderThatWent() {
    auto holder = std::make_unique<QObject>();
    QList<int> asked;
    auto read = [&asked](int page) -> QCoro::Task<QList<int>> {
      asked << page;
      co_await sleepMs(5);
      co_return QList<int>{page};
    };
    QCoro::Task<PagesReadAgain<int>> reading =
        readPagesAgain<int>(CoGuard(holder.get()), 3, 1, read);
    holder.reset();
    const PagesReadAgain<int> out = awaitTask(std::move(reading));
    QCOMPARE(asked, QList<int>{1});
    QCOMPARE(out.items, QList<int>{1});
  }

  void detachedFailuresAreLoggedAndReported() {
    LogCapture capture;
    ScopedTestRegistry registry;
    registry->registerSingleton(std::make_unique<Diagnostics>());
    QStringList reported;
    registry->get<Diagnostics>().setReporter(
        [&](const QString& level, const QString&, const QString& text) {
          reported << level + "|" + text;
        });
    int reached = 0;
    detached(failing(&reached), "save queue");
    detached(throwsNonStandard(), "odd task");
    QTRY_COMPARE(reported.size(), 2);
    QCOMPARE(reached, 1);
    QVERIFY(reported.contains("fatal|im :: save queue failed (disk full)"));
    QVERIFY(reported.contains("fatal|im :: odd task failed (unknown exception)"));
    if (Logger::enabled()) QVERIFY(capture.contains("save queue failed"));
  }

  // An outcome holds what the call gave or whatever it threw, for calls without a value too.
  void outcomeHoldsValueOrError() {
    Outcome<QString> given = awaitTask(outcomeOf(answer("B-07")));
    QVERIFY(!given.failed());
    QVERIFY(!given.error());
    QCOMPARE(given->size(), 4);
    QCOMPARE(given.take(), QString("B-07"));

    Outcome<QString> refused = awaitTask(outcomeOf(refusal()));
    QVERIFY(refused.failed());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, std::rethrow_exception(refused.error()));

    int reached = 0;
    const Outcome<void> failed = awaitTask(outcomeOf(failing(&reached)));
    QCOMPARE(reached, 1);
    QVERIFY(failed.failed());
    const Outcome<void> odd = awaitTask(outcomeOf(throwsNonStandard()));
    QVERIFY_THROWS_EXCEPTION(int, std::rethrow_exception(odd.error()));
    QVERIFY(!awaitTask(outcomeOf(sleepMs(1))).failed());
  }

  // A failure's kind is told by its type or a base of it; a call that did not fail (a null
  // error) is no failure of any kind, and telling it must not throw.
  void failedWithTellsTheKind() {
    const Outcome<QString> refused = awaitTask(outcomeOf(refusal()));
    QVERIFY(failedWith<std::runtime_error>(refused.error()));
    QVERIFY(failedWith<std::exception>(refused.error()));
    QVERIFY(!failedWith<std::logic_error>(refused.error()));
    QVERIFY(!failedWith<std::exception>(awaitTask(outcomeOf(throwsNonStandard())).error()));
    QVERIFY(!failedWith<std::exception>(std::exception_ptr()));
  }

  void timerIntervalsAreClamped_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<int>("clamped");
    QTest::newRow("negative") << qint64(-5) << 0;
    QTest::newRow("normal") << qint64(1500) << 1500;
    QTest::newRow("30 days") << qint64(30) * 24 * 3600 * 1000 << std::numeric_limits<int>::max();
  }
  void timerIntervalsAreClamped() {
    QFETCH(qint64, ms);
    QFETCH(int, clamped);
    QCOMPARE(clampTimerInterval(ms), clamped);
  }

  void manualClockMovesOnlyWhenTold() {
    ManualClock clock;
    const qint64 start = clock.nowMs();
    clock.advanceMs(1500);
    QCOMPARE(clock.nowMs() - start, qint64(1500));
  }
};

QTEST_GUILESS_MAIN(TestAsync)
#include "tst_async.moc"
