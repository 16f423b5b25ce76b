#include <QSignalSpy>
#include <QtTest>

#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "core/logic/check_connectivity/network_information_monitor.h"
#include "core/navigation/return_refresh_notifier.h"
#include "support/connectivity/fake_connectivity_monitor.h"

Q_DECLARE_METATYPE(QList<ConnectionKind>)

namespace {

const char* nameOf(const ConnectivityState& s) {
  if (std::holds_alternative<ConnectivitySuccess>(s)) return "success";
  if (std::holds_alternative<ConnectivityFailure>(s)) return "failure";
  return "initial";
}

struct Fixture {
  explicit Fixture(std::optional<QList<ConnectionKind>> initial = std::nullopt) {
    auto m = std::make_unique<FakeConnectivityMonitor>(std::move(initial));
    monitor = m.get();
    bloc = std::make_unique<ConnectivityBloc>(std::move(m));
    spy = std::make_unique<QSignalSpy>(bloc.get(), &ConnectivityBloc::stateChanged);
  }
  QStringList published() const {
    QStringList names;
    for (const auto& args : *spy) names << nameOf(args.at(0).value<ConnectivityState>());
    return names;
  }
  FakeConnectivityMonitor* monitor;
  std::unique_ptr<ConnectivityBloc> bloc;
  std::unique_ptr<QSignalSpy> spy;
};

}  // namespace

class TestConnectivity : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void firstReportDecidesTheState_data() {
    QTest::addColumn<QList<ConnectionKind>>("kinds");
    QTest::addColumn<QString>("state");
    QTest::newRow("wifi") << QList{ConnectionKind::wifi} << "success";
    QTest::newRow("ethernet and vpn")
        << QList{ConnectionKind::ethernet, ConnectionKind::vpn} << "success";
    QTest::newRow("none") << QList{ConnectionKind::none} << "failure";
    QTest::newRow("wifi and none")
        << QList{ConnectionKind::wifi, ConnectionKind::none} << "failure";
    QTest::newRow("empty list") << QList<ConnectionKind>{} << "success";
  }
  void firstReportDecidesTheState() {
    QFETCH(QList<ConnectionKind>, kinds);
    QFETCH(QString, state);
    Fixture f(kinds);
    // Published after construction, so a listener that connects at once still hears it.
    QCOMPARE(nameOf(f.bloc->state()), "initial");
    QCOMPARE(f.monitor->asked, 1);
    QTRY_COMPARE(f.published(), QStringList{state});
    QCOMPARE(f.bloc->isOffline(), state == "failure");
  }

  void monitorThatCannotReportStaysInitialAndOnline() {
    Fixture f;
    QTest::qWait(20);
    QCOMPARE(f.spy->count(), 0);
    QVERIFY(std::holds_alternative<ConnectivityInitial>(f.bloc->state()));
    QVERIFY(!f.bloc->isOffline());
  }

  void changesArePublishedOnlyWhenTheStateDiffers() {
    Fixture f(QList{ConnectionKind::wifi});
    QTRY_COMPARE(f.spy->count(), 1);
    f.monitor->report({ConnectionKind::ethernet});  // still connected: same state
    f.monitor->goOffline();
    f.monitor->report({ConnectionKind::none, ConnectionKind::mobile});  // still offline
    f.monitor->goOnline();
    QTRY_COMPARE(f.published(), (QStringList{"success", "failure", "success"}));
    QTest::qWait(20);
    QCOMPARE(f.spy->count(), 3);
  }

  void changeBeforeTheFirstAnswerWinsTheOrder() {
    // The monitor cannot answer at first but reports a change: that is the first state.
    Fixture f;
    f.monitor->goOffline();
    QTRY_COMPARE(f.published(), QStringList{"failure"});
  }

  void closedBlocPublishesNothing() {
    Fixture f(QList{ConnectionKind::wifi});
    f.bloc->close();  // before the queued first report is handled
    f.monitor->goOffline();
    QTest::qWait(20);
    QCOMPARE(f.spy->count(), 0);
    QVERIFY(f.bloc->isClosed());
  }

  void statesCompareByValue() {
    QVERIFY(ConnectivityState(ConnectivitySuccess{}) == ConnectivityState(ConnectivitySuccess{}));
    QVERIFY(ConnectivityState(ConnectivityFailure{}) != ConnectivityState(ConnectivityInitial{}));
    QVERIFY(ConnectivityEvent(ConnectivityChanged{true}) !=
            ConnectivityEvent(ConnectivityChanged{false}));
  }

  void reachabilityMapsToKinds_data() {
    using R = QNetworkInformation::Reachability;
    QTest::addColumn<R>("reachability");
    QTest::addColumn<bool>("connected");
    QTest::newRow("disconnected") << R::Disconnected << false;
    QTest::newRow("unknown") << R::Unknown << true;
    QTest::newRow("local") << R::Local << true;
    QTest::newRow("site") << R::Site << true;
    QTest::newRow("online") << R::Online << true;
  }
  void reachabilityMapsToKinds() {
    QFETCH(QNetworkInformation::Reachability, reachability);
    QFETCH(bool, connected);
    QCOMPARE(isConnected(NetworkInformationMonitor::kindsOf(reachability)), connected);
  }

  void returnRefreshNotifierCountsAndTellsEveryListener() {
    ReturnRefreshNotifier notifier;
    QSignalSpy first(&notifier, &ReturnRefreshNotifier::valueChanged);
    QSignalSpy second(&notifier, &ReturnRefreshNotifier::valueChanged);
    notifier.fire();
    notifier.fire();
    QCOMPARE(notifier.value(), 2);
    QCOMPARE(first.count(), 2);
    QCOMPARE(second.count(), 2);
    QCOMPARE(first.last().at(0).toInt(), 2);
  }
};

QTEST_GUILESS_MAIN(TestConnectivity)
#include "tst_connectivity.moc"
