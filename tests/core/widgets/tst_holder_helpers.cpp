#include <QtTest>
#include <stdexcept>
#include <variant>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/repositories/user_auth_cache.h"
#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "core/widgets/request_generations.h"
#include "support/async/held_answers.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/session/memory_secret_store.h"
#include "support/session/test_tokens.h"

namespace {

// A repository whose calls wait until the test answers or fails them, in any order.
// "fail" settles a call with a failure.
class HeldRepository {
 public:
  QCoro::Task<QString> load() {
    const QString outcome = co_await outcomes.answer(calls++);
    if (outcome == QLatin1String("fail")) throw std::runtime_error("no route to host");
    co_return outcome;
  }
  void settle(int call, const QString& outcome) { outcomes.settle(call, outcome); }
  int calls = 0;
  HeldAnswers<QString> outcomes;
};

struct Idle {
  bool operator==(const Idle&) const = default;
};
struct Loaded {
  QString value;
  bool operator==(const Loaded&) const = default;
};
struct Failed {
  bool operator==(const Failed&) const = default;
};
using SampleState = std::variant<Idle, Loaded, Failed>;

// A holder built the way feature holders are: the newest load of the signed-in session wins, its
// loading flag ends through a scope guard, and a second submit waits for the first.
class SampleHolder : public StateHolder {
  Q_OBJECT
 public:
  SampleHolder(HeldRepository& repo, const UserAuthCache& session)
      : repo_(repo), generations_(RequestGenerations::sessionOf(&session)) {}

  void load() { detached(_load(), QStringLiteral("sample load")); }
  void submit() { detached(_submit(), QStringLiteral("sample submit")); }

  const SampleState& state() const { return state_.get(); }
  bool loading() const { return inFlight_.isRunning(QStringLiteral("load")); }
  bool submitting() const { return inFlight_.isRunning(); }
  int loadingChanges = 0;

 private:
  QCoro::Task<void> _load() {
    auto guard = CoGuard(this);
    const auto ticket = generations_.begin();
    auto busy = inFlight_.tryBegin(QStringLiteral("load"));
    try {
      const QString value = co_await repo_.load();
      if (!guard || !generations_.isNewest(ticket)) co_return;
      state_.publish(Loaded{value});
    } catch (const std::exception&) {
      if (!guard || !generations_.isNewest(ticket)) co_return;
      state_.publish(Failed{});
    }
  }
  QCoro::Task<void> _submit() {
    auto guard = CoGuard(this);
    auto busy = inFlight_.tryBegin();
    if (!busy) co_return;
    co_await repo_.load();
  }

  HeldRepository& repo_;
  RequestGenerations generations_;
  InFlight inFlight_{[this] { ++loadingChanges; }};
  StateCell<SampleState> state_{*this, Idle{}};
};

struct Session {
  Session() { awaitTask(cache.init()); }
  void signIn(qint64 uid) {
    awaitTask(
        cache.saveAuthInfo(makeTestJwt({{"uid", QString::number(uid)}}), QStringLiteral("r")));
  }
  MemoryPreferenceStore prefs;
  MemorySecretStore secrets;
  UserAuthCache cache{prefs, secrets};
};

}  // namespace

// The helpers that keep late, stale and repeated work out of a holder's state.
class TestHolderHelpers : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // An answer that arrives after the user signed out, or after another user signed in, is
  // dropped; the loading flag still ends.
  void answerOfAnEndedSessionIsDropped_data() {
    QTest::addColumn<bool>("signInAgain");
    QTest::newRow("signed out") << false;
    QTest::newRow("another user signed in") << true;
  }
  void answerOfAnEndedSessionIsDropped() {
    QFETCH(bool, signInAgain);
    Session s;
    s.signIn(7);
    HeldRepository repo;
    SampleHolder holder(repo, s.cache);
    holder.load();
    QVERIFY(holder.loading());
    awaitTask(s.cache.clearTokens());
    if (signInAgain) s.signIn(8);
    repo.settle(0, QStringLiteral("user 7's pickings"));
    QTRY_VERIFY(!holder.loading());
    QCOMPARE(holder.state(), SampleState(Idle{}));

    holder.load();
    repo.settle(1, QStringLiteral("fresh"));
    QTRY_COMPARE(holder.state(), SampleState(Loaded{QStringLiteral("fresh")}));
  }

  // Two loads overlap: the newer one's answer stands whichever arrives last, a failure of the
  // older one included.
  void newestRequestWins_data() {
    QTest::addColumn<QString>("olderOutcome");
    QTest::addColumn<bool>("olderLast");
    QTest::newRow("older answers last") << "old" << true;
    QTest::newRow("older answers first") << "old" << false;
    QTest::newRow("older fails last") << "fail" << true;
  }
  void newestRequestWins() {
    QFETCH(QString, olderOutcome);
    QFETCH(bool, olderLast);
    Session s;
    s.signIn(7);
    HeldRepository repo;
    SampleHolder holder(repo, s.cache);
    holder.load();
    holder.load();
    if (olderLast) {
      repo.settle(1, QStringLiteral("new"));
      repo.settle(0, olderOutcome);
    } else {
      repo.settle(0, olderOutcome);
      repo.settle(1, QStringLiteral("new"));
    }
    QTRY_VERIFY(!holder.loading());
    QCOMPARE(holder.state(), SampleState(Loaded{QStringLiteral("new")}));
  }

  // A submit while one runs is refused; the flag ends when the call fails, and the next submit
  // goes through.
  void busyGuardRefusesASecondSubmitAndEndsOnFailure() {
    Session s;
    HeldRepository repo;
    SampleHolder holder(repo, s.cache);
    LogCapture log;
    holder.submit();
    holder.submit();
    QCOMPARE(repo.calls, 1);
    QVERIFY(holder.submitting());
    repo.settle(0, QStringLiteral("fail"));
    QTRY_VERIFY(!holder.submitting());
    QCOMPARE(holder.loadingChanges, 2);
    QVERIFY(log.contains(QStringLiteral("sample submit failed")));
    holder.submit();
    QCOMPARE(repo.calls, 2);
  }

  // A scope that outlives its holder ends quietly; a moved scope ends once.
  void scopeOutlivesItsOwner() {
    int changes = 0;
    std::optional<InFlight::Scope> kept;
    {
      InFlight flight([&] { ++changes; });
      auto scope = flight.tryBegin(QStringLiteral("row-1"));
      QVERIFY(scope);
      QVERIFY(!flight.tryBegin(QStringLiteral("row-1")));
      QVERIFY(flight.tryBegin(QStringLiteral("row-2")));  // another row acts on its own
      QCOMPARE(changes, 3);                               // row-2 began and ended
      kept.emplace(std::move(*scope));
      scope.reset();
      QVERIFY(flight.isRunning(QStringLiteral("row-1")));
      QCOMPARE(changes, 3);
    }
    kept.reset();
    QCOMPARE(changes, 3);
  }
};

QTEST_MAIN(TestHolderHelpers)
#include "tst_holder_helpers.moc"
