/*
 * Tests DashboardCubit against a fake repository whose four calls are each scripted to answer or
 * throw, checking which calls a load makes, the states it publishes, and what happens when the
 * cubit is destroyed or overtaken mid-load. The fake records each call's name in order, and
 * `holdTrend` parks the trend call on a gate, so a test can act while a load is suspended there.
 */
#include <qcoro/qcorosignal.h>
#include <QtTest>
#include <functional>

#include "features/dashboard/domain/dashboard_repository.h"
#include "features/dashboard/presentation/dashboard_cubit.h"
#include "support/async/held_answers.h"
#include "support/session/await_task.h"

// Registers DashboardState as a metatype so it can serve as a QTest data column and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(DashboardState)

namespace {

// What one call of the fake does: answer, throw a dashboard failure, or throw a reader error.
enum class Outcome { answer, unauthorized, network, invalid, malformed };

// Callers reach this only for outcomes other than `answer`, so the default branch serves
// `malformed`: a plain runtime error rather than a dashboard failure, which the data rows expect
// the cubit to report as `unknown`.
[[noreturn]] void raise(Outcome outcome) {
  switch (outcome) {
    case Outcome::unauthorized:
      throw DashboardUnauthorizedFailure();
    case Outcome::network:
      throw DashboardNetworkFailure();
    case Outcome::invalid:
      throw DashboardInvalidInputFailure();
    default:
      throw std::runtime_error("key 'count': expected int64");
  }
}

const InventoryOverviewInfo kOverview{2, 8, 1200, 30, {{101, "SKU-1", 3}}};

// Each call builds a fresh map, so expected states in the data rows compare by value with what the
// fake returns.
LocationNames names() {
  LocationNames map;
  map[101] = QStringLiteral("A-01");
  return map;
}
StockAging aging() {
  StockAging map;
  map[30] = 12;
  return map;
}
const QList<MovementPoint> kTrend{{"2026-12-01", 4}};

// Every call answers at once with the scripted outcome; the trend call can be held open.
class FakeDashboardRepository : public DashboardRepository {
 public:
  Outcome overview = Outcome::answer;
  Outcome locations = Outcome::answer;
  Outcome agingCall = Outcome::answer;
  Outcome trend = Outcome::answer;
  bool holdTrend = false;
  AnswerGate trendGate;
  QStringList calls;

  // A limit would be recorded as "overview N", so an expected plain "overview" proves the cubit
  // asked without one.
  QCoro::Task<InventoryOverviewInfo> fetchOverview(std::optional<int> limit) override {
    calls << (limit ? QStringLiteral("overview %1").arg(*limit) : QStringLiteral("overview"));
    if (overview != Outcome::answer) raise(overview);
    co_return kOverview;
  }
  QCoro::Task<LocationNames> locationNameMap() override {
    calls << QStringLiteral("locations");
    if (locations != Outcome::answer) raise(locations);
    co_return names();
  }
  QCoro::Task<StockAging> stockAging() override {
    calls << QStringLiteral("aging");
    if (agingCall != Outcome::answer) raise(agingCall);
    co_return aging();
  }
  QCoro::Task<QList<MovementPoint>> movementTrend() override {
    calls << QStringLiteral("trend");
    // The outcome is read only after the gate opens, so a test may change `trend` while the call
    // is held.
    if (holdTrend) co_await qCoro(&trendGate, &AnswerGate::opened);
    if (trend != Outcome::answer) raise(trend);
    co_return kTrend;
  }
};

}  // namespace

// The dashboard holder: the overview first and required, then the three optional parts.
class TestDashboardCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Each row scripts the fake, then lists the calls expected in order and the state the load ends
  // in.
  void loadSequence_data() {
    QTest::addColumn<std::function<void(FakeDashboardRepository&)>>("script");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<DashboardState>("last");
    using R = FakeDashboardRepository&;
    const QStringList all{"overview", "locations", "aging", "trend"};
    const QStringList overviewOnly{"overview"};
    using K = DashboardFailure::Kind;

    QTest::newRow("all answer") << std::function([](R) {
    }) << all << DashboardState(DashboardReady{kOverview, names(), aging(), kTrend});
    QTest::newRow("overview unauthorized")
        << std::function([](R r) { r.overview = Outcome::unauthorized; }) << overviewOnly
        << DashboardState(DashboardFailureState{K::unauthorized});
    QTest::newRow("overview network")
        << std::function([](R r) { r.overview = Outcome::network; }) << overviewOnly
        << DashboardState(DashboardFailureState{K::network});
    QTest::newRow("overview invalid")
        << std::function([](R r) { r.overview = Outcome::invalid; }) << overviewOnly
        << DashboardState(DashboardFailureState{K::invalidInput});
    // A failing optional part leaves only its own field empty and does not stop the later calls.
    QTest::newRow("location failure leaves the names empty")
        << std::function([](R r) { r.locations = Outcome::network; }) << all
        << DashboardState(DashboardReady{kOverview, {}, aging(), kTrend});
    QTest::newRow("aging and trend failures leave them empty") << std::function([](R r) {
      r.agingCall = Outcome::unauthorized;
      r.trend = Outcome::invalid;
    }) << all << DashboardState(DashboardReady{kOverview, names(), {}, {}});
    QTest::newRow("malformed overview is unknown")
        << std::function([](R r) { r.overview = Outcome::malformed; }) << overviewOnly
        << DashboardState(DashboardFailureState{K::unknown});
    // A reader error in an optional part fails the whole load as unknown, and the trend call is
    // never made.
    QTest::newRow("malformed aging is unknown")
        << std::function([](R r) { r.agingCall = Outcome::malformed; })
        << QStringList{"overview", "locations", "aging"}
        << DashboardState(DashboardFailureState{K::unknown});
  }
  // Each load publishes Loading, then its outcome; the overview is asked for without a limit.
  void loadSequence() {
    QFETCH(std::function<void(FakeDashboardRepository&)>, script);
    QFETCH(QStringList, calls);
    QFETCH(DashboardState, last);
    FakeDashboardRepository repository;
    script(repository);
    DashboardCubit cubit(repository);
    // Before any load the cubit publishes nothing and sits in its initial state.
    QVERIFY(std::holds_alternative<DashboardInitial>(cubit.state()));
    QList<DashboardState> seen;
    connect(&cubit, &StateHolder::stateChanged, [&] { seen << cubit.state(); });
    awaitTask(cubit.load());
    QCOMPARE(repository.calls, calls);
    // Exactly two states per load: Loading, then the row's outcome.
    QCOMPARE(seen, (QList<DashboardState>{DashboardLoading{}, last}));

    // A retry passes through Loading again.
    seen.clear();
    awaitTask(cubit.load());
    QCOMPARE(seen, (QList<DashboardState>{DashboardLoading{}, last}));
  }

  // Destroyed while the trend call runs: the call still ends, nothing more is published.
  void destroyedDuringTrendPublishesNothing() {
    // The trend call is held, so the load suspends after publishing Loading.
    FakeDashboardRepository repository;
    repository.holdTrend = true;
    auto cubit = std::make_unique<DashboardCubit>(repository);
    int published = 0;
    connect(cubit.get(), &StateHolder::stateChanged, [&] { ++published; });
    auto load = cubit->load();
    // The trend call is already recorded without awaiting, so `load()` has run up to the held
    // call.
    QCOMPARE(repository.calls.last(), QString("trend"));
    QCOMPARE(published, 1);
    cubit.reset();
    // Opening the gate resumes the suspended load after its cubit is gone; awaiting it must finish
    // without a second publication.
    repository.trendGate.open();
    awaitTask(std::move(load));
    QCOMPARE(published, 1);
  }

  // Of two overlapping loads the newer decides; the older one's answer is dropped.
  void newestLoadWins() {
    // The first load is parked at trend; the second then runs unheld, with the overview failing.
    FakeDashboardRepository repository;
    repository.holdTrend = true;
    DashboardCubit cubit(repository);
    auto first = cubit.load();
    repository.holdTrend = false;
    repository.overview = Outcome::network;
    awaitTask(cubit.load());
    QCOMPARE(cubit.state(), DashboardState(DashboardFailureState{DashboardFailure::Kind::network}));
    // Releasing the first load lets its trend answer arrive after the newer load has already
    // settled, and the failed state must still stand.
    repository.trendGate.open();
    awaitTask(std::move(first));
    QVERIFY(cubit.failed());
  }
};

QTEST_GUILESS_MAIN(TestDashboardCubit)
#include "tst_dashboard_cubit.moc"
