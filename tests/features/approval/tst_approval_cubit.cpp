/*
 * Tests ApprovalCubit's states and decisions against FakeApprovalRepository, which records every
 * call. The fake can also hold each answer until the test settles it by call number. With `hold`
 * unset, it answers at once from `next`, or with an empty list when `next` is empty. Fixture ties
 * the repository, the cubit and a counter of `onRejected` calls together. By holding and settling
 * answers out of order, the tests can overlap loads, filter changes and decisions.
 */
#include <QtTest>

#include "features/approval/domain/approval_failure.h"
#include "features/approval/domain/approval_repository.h"
#include "features/approval/presentation/approval_cubit.h"
#include "support/async/held_answers.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"

namespace {

// What a call gives: requests, or a failure to throw.
struct Outcome {
  // The list returned by a successful call; the decision calls ignore it.
  QList<ApprovalInfo> items;
  // When set, the call throws this instead of returning `items`.
  std::exception_ptr error;
};

// Wraps a failure of any type so the fake throws it as the failure's own type.
Outcome fails(auto failure) {
  return {{}, std::make_exception_ptr(failure)};
}

ApprovalInfo request(qint64 id, const char* status = "PENDING") {
  ApprovalInfo info;
  info.id = id;
  info.title = QStringLiteral("R%1").arg(id);
  info.status = QString::fromLatin1(status);
  return info;
}

// Records every call as "list:<filter>", "approve:<id>:<comment>", "reject:..." or
// "cancel:<id>" and answers from `next` at once, or, while `hold` is set, when the test settles
// the call's number.
class FakeApprovalRepository : public ApprovalRepository {
 public:
  // `calls` uses `list:<filter as int>:<page>`; the tests show all as 0, pending as 1 and rejected
  // as 3.
  QStringList calls;
  QList<Outcome> next;
  bool hold = false;
  // Held answers are keyed by the call's index in `calls`, counting from 0.
  HeldAnswers<Outcome> held;

  QCoro::Task<QList<ApprovalInfo>> listRequests(ApprovalFilter filter, int page) override {
    // The call is recorded before the answer is awaited, so `answer` can find its own index.
    calls << QStringLiteral("list:%1:%2").arg(int(filter)).arg(page);
    co_return co_await answer();
  }
  QCoro::Task<void> approve(qint64 id, std::optional<QString> comment) override {
    calls << QStringLiteral("approve:%1:%2").arg(id).arg(comment.value_or("<none>"));
    co_await answer();
  }
  QCoro::Task<void> reject(qint64 id, std::optional<QString> comment) override {
    calls << QStringLiteral("reject:%1:%2").arg(id).arg(comment.value_or("<none>"));
    co_await answer();
  }
  QCoro::Task<void> cancel(qint64 id) override {
    calls << QStringLiteral("cancel:%1").arg(id);
    co_await answer();
  }

 private:
  // Chooses the outcome in order: a held answer, then the next queued one, and otherwise an empty
  // success.
  QCoro::Task<QList<ApprovalInfo>> answer() {
    // The index of the call just recorded, so the first call is 0.
    const int call = int(calls.size()) - 1;
    Outcome o;
    if (hold)
      o = co_await held.answer(call);
    else if (!next.isEmpty())
      o = next.takeFirst();
    if (o.error) std::rethrow_exception(o.error);
    co_return o.items;
  }
};

struct Fixture {
  FakeApprovalRepository repository;
  // Declared after `repository`, which it refers to, so the repository is built first.
  ApprovalCubit cubit{repository};
  int rejections = 0;
  // Counts refused decisions, so a test can check they are reported exactly once.
  ApprovalCubit::OnRejected onRejected = [this](const ApprovalFailure&) { ++rejections; };

  // A ready list of `items` for the filter.
  void readyWith(QList<ApprovalInfo> items, ApprovalFilter filter = ApprovalFilter::all) {
    repository.next << Outcome{std::move(items), {}};
    // `load` always lists all requests; any other filter goes through `setFilter`.
    awaitTask(filter == ApprovalFilter::all ? cubit.load() : cubit.setFilter(filter));
  }
  // `std::get` throws if the cubit is not in the ready state.
  const ApprovalReady& ready() const { return std::get<ApprovalReady>(cubit.state()); }
};

enum class Start { loading, failed };

}  // namespace

// Lets QTest data rows carry `Start` values.
Q_DECLARE_METATYPE(Start)

class TestApprovalCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void loadListsAllAndShowsLoadingFirst() {
    Fixture f;
    QStringList seen;
    connect(&f.cubit, &StateHolder::stateChanged, this, [&] {
      // `f.cubit.ready()` is the cubit's own check; `Fixture::ready` returns the state itself.
      seen << (f.cubit.loading() ? "loading" : f.cubit.ready() ? "ready" : "failed");
    });
    f.readyWith({request(1), request(2)});
    QCOMPARE(seen, (QStringList{"loading", "ready"}));
    QCOMPARE(f.repository.calls, QStringList{"list:0:1"});
    QCOMPARE(f.ready().items.size(), 2);
  }

  // The retry after a failed load lists all requests, whatever filter was chosen before.
  void theRetryAfterAFailureListsAll() {
    Fixture f;
    f.readyWith({request(1)});
    f.repository.next << fails(ApprovalNetworkFailure());
    awaitTask(f.cubit.setFilter(ApprovalFilter::rejected));
    QVERIFY(f.cubit.failed());
    f.readyWith({request(2)});
    // The calls are the first load of all (0), the failed fetch for rejected (3), and the retry,
    // which goes back to all (0).
    QCOMPARE(f.repository.calls, (QStringList{"list:0:1", "list:3:1", "list:0:1"}));
    QCOMPARE(f.ready().filter, ApprovalFilter::all);
  }

  // A failure outside the approval family ends the load in its error view, never loading.
  void anUnexpectedErrorEndsTheLoadAsUnknown() {
    Fixture f;
    LogCapture log("tarvolt.failure", LogCapture::Levels::AsConfigured);
    f.repository.next << Outcome{{}, std::make_exception_ptr(std::runtime_error("bad reply"))};
    awaitTask(f.cubit.load());
    QCOMPARE(f.cubit.state(), ApprovalState(ApprovalFailureState{"ApprovalUnknownFailure"}));
    QVERIFY(log.contains("std::runtime_error: bad reply"));
  }

  // The chosen chip shows at once over the old rows; the same chip fetches again.
  void setFilterShowsTheChipAtOnceAndFetches() {
    Fixture f;
    f.readyWith({request(1)});
    f.repository.hold = true;
    auto fetch = f.cubit.setFilter(ApprovalFilter::pending);
    QCOMPARE(f.ready().filter, ApprovalFilter::pending);
    QCOMPARE(f.ready().items, QList<ApprovalInfo>{request(1)});
    // Index 1 is the second call, the fetch for pending, which follows the first load at index 0.
    f.repository.held.settle(1, Outcome{{request(3)}, {}});
    awaitTask(std::move(fetch));
    QCOMPARE(f.ready().items, QList<ApprovalInfo>{request(3)});
    auto again = f.cubit.setFilter(ApprovalFilter::pending);
    f.repository.held.settle(2, Outcome{{request(3)}, {}});
    awaitTask(std::move(again));
    // The first load and two fetches for pending: choosing the same chip again still fetches.
    QCOMPARE(f.repository.calls.size(), 3);
  }

  // When two fetches overlap, the answer of the newer one stays, whatever the arrival order.
  void theNewestFetchWins() {
    Fixture f;
    f.readyWith({request(1)});
    f.repository.hold = true;
    auto older = f.cubit.setFilter(ApprovalFilter::pending);
    auto newer = f.cubit.setFilter(ApprovalFilter::approved);
    // The newer fetch, index 2, is settled first. The older one, index 1, arrives later and must
    // not replace the newer answer.
    f.repository.held.settle(2, Outcome{{request(5, "APPROVED")}, {}});
    awaitTask(std::move(newer));
    f.repository.held.settle(1, Outcome{{request(4)}, {}});
    awaitTask(std::move(older));
    QCOMPARE(f.ready().filter, ApprovalFilter::approved);
    QCOMPARE(f.ready().items, QList<ApprovalInfo>{request(5, "APPROVED")});
  }

  void aDecisionOutsideTheListDoesNothing_data() {
    QTest::addColumn<Start>("start");
    QTest::newRow("loading") << Start::loading;
    QTest::newRow("failed") << Start::failed;
  }
  void aDecisionOutsideTheListDoesNothing() {
    QFETCH(Start, start);
    Fixture f;
    std::optional<QCoro::Task<void>> loading;
    if (start == Start::loading) {
      f.repository.hold = true;
      loading.emplace(f.cubit.load());
    } else {
      f.repository.next << fails(ApprovalForbiddenFailure());
      awaitTask(f.cubit.load());
    }
    const ApprovalState before = f.cubit.state();
    // With no ready list, neither decision reaches the repository.
    awaitTask(f.cubit.approve(1, QStringLiteral("ok"), f.onRejected));
    awaitTask(f.cubit.cancel(1, f.onRejected));
    QCOMPARE(f.repository.calls, QStringList{"list:0:1"});
    QCOMPARE(f.cubit.state(), before);
    QCOMPARE(f.rejections, 0);
    if (loading) {
      // The held load is settled so its coroutine ends before the fixture is destroyed.
      f.repository.held.settle(0, {});
      awaitTask(std::move(*loading));
    }
  }

  // A refused decision, or one that ends with an unexpected error, ends acting, keeps the rows,
  // tells onRejected once and does not reload.
  void aFailedDecisionTellsOnceAndKeepsTheRows_data() {
    QTest::addColumn<bool>("unexpected");
    QTest::newRow("refused") << false;
    QTest::newRow("unexpected error") << true;
  }
  void aFailedDecisionTellsOnceAndKeepsTheRows() {
    QFETCH(bool, unexpected);
    Fixture f;
    LogCapture log("tarvolt.failure", LogCapture::Levels::AsConfigured);
    f.readyWith({request(1), request(2)});
    f.repository.next << (unexpected ? Outcome{{}, std::make_exception_ptr(std::logic_error("x"))}
                                     : fails(ApprovalForbiddenFailure()));
    awaitTask(f.cubit.reject(2, QStringLiteral("late"), f.onRejected));
    QCOMPARE(f.rejections, 1);
    QCOMPARE(f.repository.calls, (QStringList{"list:0:1", "reject:2:late"}));
    QVERIFY(!f.cubit.acting());
    QCOMPARE(f.ready().items.size(), 2);
    QCOMPARE(log.contains("std::logic_error: x"), unexpected);
  }

  // A successful decision reloads the filter that is chosen when it completes; its buttons stay
  // disabled meanwhile, a second decision does not start, and an empty comment is not sent.
  void aSuccessfulDecisionReloadsTheFilterChosenAtItsEnd() {
    Fixture f;
    f.readyWith({request(1), request(2)});
    f.repository.hold = true;
    auto approving = f.cubit.approve(1, QString(), f.onRejected);
    QVERIFY(f.cubit.acting());
    // Started while the approval is running, so it never reaches the repository; the expected
    // calls show no cancel.
    auto second = f.cubit.cancel(2, f.onRejected);
    auto filtering = f.cubit.setFilter(ApprovalFilter::pending);
    // Index 2 is the filter fetch; the approval, index 1, is still held.
    f.repository.held.settle(2, Outcome{{request(2)}, {}});
    awaitTask(std::move(filtering));
    QVERIFY2(f.cubit.acting(), "the decision still runs");
    f.repository.held.settle(1, {});
    // Index 3 is the reload after the approval, for the filter chosen in the meantime: `list:1:1`,
    // pending.
    f.repository.held.settle(3, Outcome{{request(2)}, {}});
    awaitTask(std::move(approving));
    awaitTask(std::move(second));
    QCOMPARE(f.repository.calls,
             (QStringList{"list:0:1", "approve:1:<none>", "list:1:1", "list:1:1"}));
    QVERIFY(!f.cubit.acting());
    QCOMPARE(f.ready().filter, ApprovalFilter::pending);
    QCOMPARE(f.rejections, 0);
  }

  void aClosedHolderPublishesNothing() {
    Fixture f;
    f.readyWith({request(1)});
    f.repository.hold = true;
    auto approving = f.cubit.approve(1, QStringLiteral("ok"), f.onRejected);
    const ApprovalState before = f.cubit.state();
    // Once closed, the cubit neither publishes the held failure nor reports it.
    f.cubit.close();
    f.repository.held.settle(1, fails(ApprovalNetworkFailure()));
    awaitTask(std::move(approving));
    QCOMPARE(f.cubit.state(), before);
    QCOMPARE(f.rejections, 0);
    // Only the load and the approval: a closed cubit does not reload.
    QCOMPARE(f.repository.calls.size(), 2);
  }
};

QTEST_GUILESS_MAIN(TestApprovalCubit)
#include "tst_approval_cubit.moc"
