#include <QtTest>
#include <stdexcept>

#include "core/transport/http/api_exception.h"
#include "features/cyclecount/domain/cycle_count_failure.h"
#include "features/cyclecount/fake_cycle_count_repository.h"
#include "features/cyclecount/presentation/cycle_count_cubit.h"
#include "support/session/await_task.h"

Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Every ready state the cubit publishes, and the messages among them, in order.
struct Recorder {
  explicit Recorder(CycleCountCubit& cubit) {
    QObject::connect(&cubit, &StateHolder::stateChanged, [this, &cubit] {
      ++published;
      if (const auto* r = std::get_if<CycleCountReady>(&cubit.state())) {
        // A message counts once: the states that keep it after it was said do not repeat it.
        if (r->message && (states.isEmpty() || states.last().message != r->message))
          messages << *r->message;
        states << *r;
      }
    });
  }
  int published = 0;
  QList<CycleCountReady> states;
  QStringList messages;
};

CycleCountReady readyOf(const CycleCountCubit& cubit) {
  const auto* r = std::get_if<CycleCountReady>(&cubit.state());
  return r ? *r : CycleCountReady{};
}

QList<qint64> idsOf(const QList<CountTaskInfo>& tasks) {
  QList<qint64> ids;
  for (const CountTaskInfo& task : tasks) ids << task.id;
  return ids;
}

// Two plans in progress (2 and 3) behind a draft, tasks of both.
void seed(FakeCycleCountRepository& repo) {
  repo.plans = {countPlan(1, "DRAFT"), countPlan(2, "IN_PROGRESS"), countPlan(3, "IN_PROGRESS")};
  repo.tasks = {countTask(21, 2, "SKU-A"), countTask(22, 2, "SKU-B"),
                countTask(23, 2, "SKU-C", 10, false, count_status::kCounted),
                countTask(31, 3, "SKU-X", 5, true)};
}

}  // namespace

class TestCycleCountCubit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void loadSelectsFirstPlanInProgress_data() {
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<qint64>("selected");  // 0: none
    QTest::newRow("none in progress")
        << QStringList{"DRAFT", "COMPLETED", "CANCELLED"} << qint64(0);
    QTest::newRow("two in progress")
        << QStringList{"DRAFT", "IN_PROGRESS", "IN_PROGRESS"} << qint64(2);
  }
  void loadSelectsFirstPlanInProgress() {
    QFETCH(QStringList, statuses);
    QFETCH(qint64, selected);
    FakeCycleCountRepository repo;
    for (int i = 0; i < statuses.size(); ++i) repo.plans << countPlan(i + 1, statuses[i]);
    repo.tasks = {countTask(21, 2, "SKU-A"),
                  countTask(23, 2, "SKU-C", 10, false, count_status::kCounted)};
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    const CycleCountReady ready = readyOf(cubit);
    QCOMPARE(ready.plans.size(), statuses.size());
    QCOMPARE(ready.selectedPlan ? ready.selectedPlan->id : 0, selected);
    QVERIFY(ready.pendingOnly);
    const QList<qint64> shown = selected ? QList<qint64>{21} : QList<qint64>{};
    QCOMPARE(idsOf(ready.tasks), shown);
    const QStringList calls =
        selected ? QStringList{"plans", "tasks 2 PENDING"} : QStringList{"plans"};
    QCOMPARE(repo.calls, calls);
  }

  void loadFailure_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("key");
    QTest::newRow("401") << std::make_exception_ptr(CycleCountUnauthorizedFailure())
                         << "countUnauthorized";
    QTest::newRow("time-out") << std::make_exception_ptr(CycleCountNetworkFailure())
                              << "countNetwork";
    QTest::newRow("unreadable reply")
        << std::make_exception_ptr(std::runtime_error("bad enum")) << "countUnknown";
  }
  void loadFailure() {
    QFETCH(std::exception_ptr, failure);
    FakeCycleCountRepository repo;
    repo.plansFailure = failure;
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    const auto* state = std::get_if<CycleCountFailureState>(&cubit.state());
    QVERIFY(state);
    QTEST(state->message, "key");
  }

  void togglePendingOnly_data() {
    QTest::addColumn<bool>("withPlan");
    QTest::newRow("plan selected") << true;
    QTest::newRow("no plan") << false;
  }
  // The list empties at once and fills with all tasks; without a plan only the flag flips.
  void togglePendingOnly() {
    QFETCH(bool, withPlan);
    FakeCycleCountRepository repo;
    seed(repo);
    if (!withPlan) repo.plans = {countPlan(1, "DRAFT")};
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    Recorder recorder(cubit);
    repo.calls.clear();
    awaitTask(cubit.togglePendingOnly());
    QVERIFY(!readyOf(cubit).pendingOnly);
    QVERIFY(!recorder.states.isEmpty());
    QVERIFY(recorder.states.first().tasks.isEmpty());
    const QList<qint64> all = withPlan ? QList<qint64>{21, 22, 23} : QList<qint64>{};
    QCOMPARE(idsOf(readyOf(cubit).tasks), all);
    const QStringList calls = withPlan ? QStringList{"tasks 2 *"} : QStringList{};
    QCOMPARE(repo.calls, calls);
  }

  // Operations before the first ready state work on the default one.
  void operationsBeforeLoadUseDefaultState() {
    FakeCycleCountRepository repo;
    CycleCountCubit cubit(repo);
    awaitTask(cubit.togglePendingOnly());
    const CycleCountReady ready = readyOf(cubit);
    QVERIFY(std::holds_alternative<CycleCountReady>(cubit.state()));
    QVERIFY(!ready.pendingOnly);
    QVERIFY(!ready.selectedPlan);
    QVERIFY(repo.calls.isEmpty());
  }

  // In the pending view the counted task leaves the list, the plan is re-read with its new
  // number, busy ends and "submitted" is said once.
  void successfulSubmissionInPendingView() {
    FakeCycleCountRepository repo;
    seed(repo);
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    Recorder recorder(cubit);
    QVERIFY(awaitTask(cubit.submitCount(repo.tasks[0], 12, "ok")));
    const CycleCountReady ready = readyOf(cubit);
    QCOMPARE(idsOf(ready.tasks), QList<qint64>{22});
    QCOMPARE(ready.selectedPlan->countedTasks, 1);
    QCOMPARE(ready.plans[1].countedTasks, 1);
    QVERIFY(!ready.busy);
    QVERIFY(recorder.states.first().busy);
    QCOMPARE(recorder.messages.count("countSubmitted"), recorder.messages.size());
    QCOMPARE(ready.message, std::optional<QString>("countSubmitted"));
    QVERIFY(repo.calls.contains("submit 21 12 ok"));
  }

  void failedSubmission_data() {
    QTest::addColumn<std::exception_ptr>("failure");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("offline") << std::make_exception_ptr(CycleCountQueuedOfflineFailure())
                             << "countQueuedOffline" << true;
    QTest::newRow("behind a waiting count")
        << std::make_exception_ptr(CycleCountQueuedBehindFailure()) << "countQueuedBehind" << true;
    QTest::newRow("refused") << std::make_exception_ptr(CycleCountRejectedFailure())
                             << "countRejected" << false;
    QTest::newRow("not a count failure")
        << std::make_exception_ptr(std::logic_error("storage")) << "countUnknown" << false;
  }
  // Busy ends, the failure's key is said and the list stays as it was.
  void failedSubmission() {
    QFETCH(std::exception_ptr, failure);
    QFETCH(QString, key);
    FakeCycleCountRepository repo;
    seed(repo);
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    const QList<CountTaskInfo> before = readyOf(cubit).tasks;
    repo.submitFailure = failure;
    QTEST(awaitTask(cubit.submitCount(repo.tasks[0], 3, {})), "taken");
    const CycleCountReady ready = readyOf(cubit);
    QVERIFY(!ready.busy);
    QCOMPARE(ready.message, std::optional<QString>(key));
    QCOMPARE(ready.tasks, before);
    QVERIFY(!cubit.busy());
  }

  // The server took the count but reading the tasks afterwards fails: "submitted" is said, the
  // task shows as counted, and then the reading's own failure is said.
  void acceptedCountWithFailingReread() {
    FakeCycleCountRepository repo;
    seed(repo);
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    awaitTask(cubit.togglePendingOnly());
    Recorder recorder(cubit);
    repo.tasksFailure = std::make_exception_ptr(CycleCountNetworkFailure());
    repo.plansFailure = std::make_exception_ptr(CycleCountNetworkFailure());
    QVERIFY(awaitTask(cubit.submitCount(repo.tasks[1], 7, {})));
    QCOMPARE(recorder.messages, (QStringList{"countSubmitted", "countNetwork"}));
    const CycleCountReady ready = readyOf(cubit);
    QCOMPARE(ready.tasks[1].status, count_status::kCounted);
    QCOMPARE(ready.tasks[1].countedQty, qint64(7));
    QCOMPARE(ready.tasks[1].varianceQty, qint64(-3));
    QVERIFY(!ready.busy);
  }

  // A second count while one is being submitted is not started.
  void oneSubmissionAtATime() {
    FakeCycleCountRepository repo;
    seed(repo);
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    repo.hold(2);  // the reading after the count waits
    QCoro::Task<bool> first = cubit.submitCount(repo.tasks[0], 1, {});
    QVERIFY(!awaitTask(cubit.submitCount(repo.tasks[1], 2, {})));
    repo.release(2);
    QVERIFY(awaitTask(std::move(first)));
    QCOMPARE(repo.calls.filter("submit").size(), 1);
  }

  // Plan A's tasks, read slowly, never show once plan B is selected.
  void lateTaskListIsDropped() {
    FakeCycleCountRepository repo;
    seed(repo);
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    repo.hold(2);
    QCoro::Task<void> slow = cubit.selectPlan(repo.plans[1]);
    awaitTask(cubit.selectPlan(repo.plans[2]));
    repo.release(2);
    awaitTask(std::move(slow));
    const CycleCountReady ready = readyOf(cubit);
    QCOMPARE(ready.selectedPlan->id, qint64(3));
    QCOMPARE(idsOf(ready.tasks), QList<qint64>{31});
  }

  // The message goes once cleared; clearing again publishes nothing, and a later change does
  // not bring it back.
  void clearMessage() {
    FakeCycleCountRepository repo;
    seed(repo);
    CycleCountCubit cubit(repo);
    awaitTask(cubit.load());
    awaitTask(cubit.submitCount(repo.tasks[0], 1, {}));
    QVERIFY(readyOf(cubit).message);
    Recorder recorder(cubit);
    cubit.clearMessage();
    QCOMPARE(recorder.published, 1);
    QVERIFY(!readyOf(cubit).message);
    cubit.clearMessage();
    QCOMPARE(recorder.published, 1);
    awaitTask(cubit.togglePendingOnly());
    QVERIFY(!readyOf(cubit).message);
    QVERIFY(recorder.messages.isEmpty());
    // copyWith keeps a message unless it is cleared or replaced.
    CycleCountReady withMessage;
    withMessage.message = QStringLiteral("countNetwork");
    QCOMPARE(withMessage.copyWith({.busy = true}).message, withMessage.message);
    QVERIFY(!withMessage.copyWith({.clearMessage = true}).message);
  }
};

QTEST_GUILESS_MAIN(TestCycleCountCubit)
#include "tst_cycle_count_cubit.moc"
