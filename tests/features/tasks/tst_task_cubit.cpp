#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

#include "core/transport/http/api_exception.h"
#include "features/tasks/presentation/task_cubit.h"
#include "l10n/s.h"
#include "support/session/await_task.h"
#include "support/tasks/fake_task_repository.h"

Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

QList<TaskInfo> tasksOf(int count) {
  QList<TaskInfo> list;
  for (int i = 1; i <= count; ++i) list << makeTask(i, QStringLiteral("TASK_OPEN"));
  return list;
}

// The kinds of the states a holder published, in order: "loading", "ready", "failure".
struct Published {
  explicit Published(TaskCubit& cubit) {
    QObject::connect(&cubit, &StateHolder::stateChanged, &cubit, [this, &cubit] {
      kinds << (cubit.loading() ? "loading" : cubit.ready() ? "ready" : "failure");
    });
  }
  QStringList kinds;
};

// Two open tasks loaded; from then on every call waits for the test.
struct TwoOpenTasks {
  TwoOpenTasks() {
    repo.tasks = {makeTask(1, QStringLiteral("TASK_OPEN")),
                  makeTask(2, QStringLiteral("TASK_OPEN"))};
    awaitTask(cubit.load());
    repo.calls.clear();
    repo.hold = true;
  }
  FakeTaskRepository repo;
  TaskCubit cubit{repo};
};

bool settled(const FakeTaskRepository& repo, int calls) {
  return QTest::qWaitFor([&] { return repo.calls.size() >= calls; }, kWaitMs);
}

}  // namespace

class TestTaskCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void fullPageMeansMore_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("hasMore");
    QTest::newRow("20") << 20 << true;
    QTest::newRow("19") << 19 << false;
    QTest::newRow("none") << 0 << false;
  }
  void fullPageMeansMore() {
    QFETCH(int, count);
    QFETCH(bool, hasMore);
    FakeTaskRepository repo;
    repo.tasks = tasksOf(count);
    TaskCubit cubit(repo);
    Published published(cubit);
    awaitTask(cubit.load());
    const auto& ready = std::get<TaskListReady>(cubit.state());
    QCOMPARE(ready.tasks, repo.tasks);
    QCOMPARE(ready.hasMore, hasMore);
    QVERIFY(!ready.loadingMore);
    // The first state is loading already: the load publishes only its result.
    QCOMPARE(published.kinds, QStringList{"ready"});
  }

  // A failed load replaces the list with the failure's text; a refused step keeps the list. Both
  // raise the text once for the toast: the server's reason for refusing, or the page's own text
  // (the words of a server fault or of the client itself are no refusal).
  void failuresShowTheirText_data() {
    QTest::addColumn<QString>("failing");
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");
    const auto refused = std::make_exception_ptr(
        ApiException(409, QStringLiteral("任务已被领取"), ApiExceptionCategory::business));
    const auto server = std::make_exception_ptr(
        ApiException(502, QStringLiteral("HTTP 502 Bad Gateway"), ApiExceptionCategory::server));
    const auto other = std::make_exception_ptr(std::runtime_error("bad reply"));
    QTest::newRow("load, refused") << "list" << refused << "任务已被领取";
    QTest::newRow("load, server") << "list" << server << S::of().tasksUnknown();
    QTest::newRow("load, other") << "list" << other << S::of().tasksUnknown();
    QTest::newRow("claim, refused") << "assign" << refused << "任务已被领取";
    QTest::newRow("claim, server") << "assign" << server << S::of().tasksUnknown();
    QTest::newRow("claim, other") << "assign" << other << S::of().tasksUnknown();
  }
  void failuresShowTheirText() {
    QFETCH(QString, failing);
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    FakeTaskRepository repo;
    repo.tasks = {makeTask(5, QStringLiteral("TASK_OPEN"))};
    TaskCubit cubit(repo);
    QSignalSpy raised(&cubit, &TaskCubit::failureRaised);
    if (failing != "list") awaitTask(cubit.load());
    repo.failures.insert(failing, error);
    if (failing == "list")
      awaitTask(cubit.load());
    else
      awaitTask(cubit.claim(5));
    if (failing == "list") {
      QVERIFY(cubit.failed());
      QCOMPARE(cubit.failureText(), text);
      QVERIFY(cubit.tasks().isEmpty());
    } else {
      QVERIFY(cubit.ready());
      QCOMPARE(cubit.tasks().size(), 1);
    }
    QCOMPARE(raised.size(), 1);
    QCOMPARE(raised.at(0).at(0).toString(), text);
    // Nothing is retried or queued.
    QCOMPARE(repo.count(failing), 1);
  }

  // The failure page's retry loads the list again.
  void retryFromFailure() {
    FakeTaskRepository repo;
    repo.tasks = tasksOf(3);
    repo.failures.insert("list", std::make_exception_ptr(std::runtime_error("down")));
    TaskCubit cubit(repo);
    awaitTask(cubit.load());
    QVERIFY(cubit.failed());
    Published published(cubit);
    cubit.reload();
    QTRY_VERIFY(cubit.ready());
    QCOMPARE(published.kinds, (QStringList{"loading", "ready"}));
    QCOMPARE(cubit.tasks().size(), 3);
  }

  // The status decides the step; after it the list is reloaded in place, without a loading
  // state in between. Done, cancelled, unknown and missing statuses offer nothing.
  void stepsFollowTheStatus_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("call");
    QTest::newRow("open") << "TASK_OPEN"
                          << "assign";
    QTest::newRow("assigned") << "TASK_ASSIGNED"
                              << "start";
    QTest::newRow("in progress") << "TASK_IN_PROGRESS"
                                 << "complete";
    QTest::newRow("done") << "TASK_DONE"
                          << "";
    QTest::newRow("cancelled") << "TASK_CANCELLED"
                               << "";
    QTest::newRow("no status") << ""
                               << "";
  }
  void stepsFollowTheStatus() {
    QFETCH(QString, status);
    QFETCH(QString, call);
    FakeTaskRepository repo;
    repo.tasks = {makeTask(1, QStringLiteral("TASK_OPEN")),
                  makeTask(Q_INT64_C(9007199254740993), status)};
    TaskCubit cubit(repo);
    awaitTask(cubit.load());
    Published published(cubit);
    repo.calls.clear();
    repo.tasks[1].status = QStringLiteral("TASK_DONE");
    cubit.act(QStringLiteral("9007199254740993"));
    if (call.isEmpty()) {
      QTest::qWait(10);
      QVERIFY(repo.calls.isEmpty());
      return;
    }
    QTRY_COMPARE(repo.calls.size(), 2);
    QCOMPARE(repo.calls[0].what, call);
    QCOMPARE(repo.calls[0].id, Q_INT64_C(9007199254740993));
    QCOMPARE(repo.calls[1].what, QString("list"));
    QTRY_COMPARE(published.kinds, QStringList{"ready"});
    QCOMPARE(cubit.tasks(), repo.tasks);
    QVERIFY(!cubit.isBusy(Q_INT64_C(9007199254740993)));
  }

  // A task whose step runs refuses further presses until the list shows its new status; other
  // tasks can be moved on meanwhile.
  void doublePressSendsOneCall() {
    TwoOpenTasks f;
    FakeTaskRepository& repo = f.repo;
    TaskCubit& cubit = f.cubit;
    QSignalSpy busy(&cubit, &TaskCubit::busyChanged);

    cubit.act("1");
    cubit.act("1");
    QVERIFY(settled(repo, 1));
    QTest::qWait(10);
    QCOMPARE(repo.count("assign"), 1);
    QVERIFY(cubit.isBusy(1));
    QCOMPARE(busy.size(), 1);

    cubit.act("2");
    QVERIFY(settled(repo, 2));
    QCOMPARE(repo.calls[1].id, 2);

    repo.settle(0, {});  // the claim of 1 succeeds; its reload starts
    QVERIFY(settled(repo, 3));
    QCOMPARE(repo.calls[2].what, QString("list"));
    cubit.act("1");  // still busy until its reload answers
    QTest::qWait(10);
    QCOMPARE(repo.count("assign"), 2);  // one for each task
    QVERIFY(cubit.isBusy(1));

    QList<TaskInfo> reloaded = {makeTask(1, QStringLiteral("TASK_ASSIGNED")),
                                makeTask(2, QStringLiteral("TASK_OPEN"))};
    repo.settle(2, {reloaded, {}});
    QTRY_VERIFY(!cubit.isBusy(1));
    QCOMPARE(cubit.tasks(), reloaded);
    QVERIFY(cubit.isBusy(2));
    repo.settle(1, {});
    QVERIFY(settled(repo, 4));
    repo.settle(3, {reloaded, {}});
    QTRY_VERIFY(!cubit.isBusy(2));
  }

  // Steps of several tasks run side by side; of their reloads the one started last decides the
  // list, also when an older one answers after it.
  void newestReloadWins() {
    TwoOpenTasks f;
    FakeTaskRepository& repo = f.repo;
    TaskCubit& cubit = f.cubit;
    cubit.act("1");
    cubit.act("2");
    QVERIFY(settled(repo, 2));
    repo.settle(0, {});
    QVERIFY(settled(repo, 3));  // reload after 1
    repo.settle(1, {});
    QVERIFY(settled(repo, 4));  // reload after 2
    const QList<TaskInfo> newer = {makeTask(1, QStringLiteral("TASK_ASSIGNED")),
                                   makeTask(2, QStringLiteral("TASK_ASSIGNED"))};
    const QList<TaskInfo> older = {makeTask(1, QStringLiteral("TASK_ASSIGNED")),
                                   makeTask(2, QStringLiteral("TASK_OPEN"))};
    repo.settle(3, {newer, {}});
    QTRY_COMPARE(cubit.tasks(), newer);
    repo.settle(2, {older, {}});
    QTest::qWait(10);
    QCOMPARE(cubit.tasks(), newer);
  }

  // An answer for a holder that was closed, or for a session that has ended, changes nothing.
  void lateAnswersAreDropped_data() {
    QTest::addColumn<bool>("closeHolder");
    QTest::addColumn<bool>("fails");
    QTest::newRow("holder closed, list") << true << false;
    QTest::newRow("holder closed, failure") << true << true;
    QTest::newRow("session changed, list") << false << false;
    QTest::newRow("session changed, failure") << false << true;
  }
  void lateAnswersAreDropped() {
    QFETCH(bool, closeHolder);
    QFETCH(bool, fails);
    FakeTaskRepository repo;
    repo.hold = true;
    quint64 session = 1;
    TaskCubit cubit(repo, [&session] { return session; });
    QSignalSpy changed(&cubit, &StateHolder::stateChanged);
    QSignalSpy raised(&cubit, &TaskCubit::failureRaised);
    cubit.reload();
    QVERIFY(settled(repo, 1));
    if (closeHolder)
      cubit.close();
    else
      ++session;
    if (fails)
      repo.settle(0, {{}, std::make_exception_ptr(std::runtime_error("late"))});
    else
      repo.settle(0, {tasksOf(2), {}});
    QTest::qWait(10);
    QVERIFY(cubit.loading());
    QCOMPARE(changed.size(), 0);
    QCOMPARE(raised.size(), 0);
  }
};

QTEST_MAIN(TestTaskCubit)
#include "tst_task_cubit.moc"
