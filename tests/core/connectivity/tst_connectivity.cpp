/*
 * Checks ConnectivityBloc, which turns a monitor's reports of connection kinds into one of three
 * states, and ReturnRefreshNotifier, which reloads lists once a detail page has left. The Fixture
 * gives the bloc a FakeConnectivityMonitor that the test drives by hand, and records each state
 * the bloc publishes after construction. The state decided inside the constructor therefore shows
 * only through state(). Other cases map platform reachability to connection kinds and count the
 * notifier's signals.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/connectivity/connectivity_bloc.h"
#include "core/connectivity/network_information_monitor.h"
#include "core/navigation/page_handle.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/state/state_holder.h"
#include "support/connectivity/fake_connectivity_monitor.h"

// Lets a list of kinds be a test data column.
Q_DECLARE_METATYPE(QList<ConnectionKind>)

namespace {

const char* nameOf(const ConnectivityState& s) {
  if (std::holds_alternative<ConnectivitySuccess>(s)) return "success";
  if (std::holds_alternative<ConnectivityFailure>(s)) return "failure";
  return "initial";
}

// A page that closes only when leave() is called; the closedChanged signal it then emits is what
// the notifier watches.
class LeavingPage : public PageHandle {
 public:
  QVariant extra() const override { return {}; }
  bool isClosed() const override { return closed; }
  bool finish(const QVariant&) override { return false; }
  void leave() {
    closed = true;
    Q_EMIT closedChanged();
  }
  bool closed = false;
};

class ListHolder : public StateHolder {};

struct Fixture {
  // An empty optional gives a monitor that cannot answer the first question.
  explicit Fixture(std::optional<QList<ConnectionKind>> initial = std::nullopt) {
    auto m = std::make_unique<FakeConnectivityMonitor>(std::move(initial));
    // Kept as a raw pointer because the bloc owns the monitor, and both live as long as the
    // fixture does.
    monitor = m.get();
    bloc = std::make_unique<ConnectivityBloc>(std::move(m));
    // Connected after the bloc is built, so the state decided inside its constructor never appears
    // in published.
    QObject::connect(bloc.get(), &ConnectivityBloc::stateChanged,
                     [this] { published << nameOf(bloc->state()); });
  }
  FakeConnectivityMonitor* monitor;
  std::unique_ptr<ConnectivityBloc> bloc;
  // The states published after construction.
  QStringList published;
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
    // A report holding none counts as offline even with wifi in it, while an empty report counts
    // as connected.
    QTest::newRow("wifi and none")
        << QList{ConnectionKind::wifi, ConnectionKind::none} << "failure";
    QTest::newRow("empty list") << QList<ConnectionKind>{} << "success";
  }
  void firstReportDecidesTheState() {
    QFETCH(QList<ConnectionKind>, kinds);
    QFETCH(QString, state);
    Fixture f(kinds);
    // Decided within the constructor: a listener reads the state before it follows changes.
    QCOMPARE(nameOf(f.bloc->state()), state);
    // The monitor is asked once, during construction.
    QCOMPARE(f.monitor->asked, 1);
    QCOMPARE(f.bloc->isOffline(), state == "failure");
  }

  void monitorThatCannotReportStaysInitialAndOnline() {
    Fixture f;
    // Gives any queued work time to run; with no answer from the monitor, nothing may be
    // published.
    QTest::qWait(20);
    QCOMPARE(f.published, QStringList());
    QVERIFY(std::holds_alternative<ConnectivityInitial>(f.bloc->state()));
    QVERIFY(!f.bloc->isOffline());
  }

  void changesArePublishedOnlyWhenTheStateDiffers() {
    Fixture f(QList{ConnectionKind::wifi});
    f.monitor->report({ConnectionKind::ethernet});  // still connected: same state
    f.monitor->goOffline();
    f.monitor->report({ConnectionKind::none, ConnectionKind::mobile});  // still offline
    f.monitor->goOnline();
    // Of the four reports, only the two that change the state are published: ethernet after wifi
    // and the second offline report add nothing.
    QCOMPARE(f.published, (QStringList{"failure", "success"}));
  }

  void changeBeforeTheFirstAnswerWinsTheOrder() {
    // The monitor cannot answer at first but reports a change: that is the first state.
    Fixture f;
    f.monitor->goOffline();
    QCOMPARE(f.published, QStringList{"failure"});
  }

  void closedBlocPublishesNothing() {
    Fixture f(QList{ConnectionKind::wifi});
    f.bloc->close();
    f.monitor->goOffline();
    // Neither a report nor a fresh initialize moves a closed bloc; it keeps the state it had
    // before closing.
    f.bloc->initialize();
    QCOMPARE(f.published, QStringList());
    QCOMPARE(nameOf(f.bloc->state()), "success");
    QVERIFY(f.bloc->isClosed());
  }

  void statesCompareByValue() {
    QVERIFY(ConnectivityState(ConnectivitySuccess{}) == ConnectivityState(ConnectivitySuccess{}));
    QVERIFY(ConnectivityState(ConnectivityFailure{}) != ConnectivityState(ConnectivityInitial{}));
  }

  void reachabilityMapsToKinds_data() {
    using R = QNetworkInformation::Reachability;
    QTest::addColumn<R>("reachability");
    QTest::addColumn<bool>("connected");
    QTest::newRow("disconnected") << R::Disconnected << false;
    // Only Disconnected counts as unconnected; Unknown is taken as connected.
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

  // A detail page that leaves reloads the lists beneath once its leaving has been drawn; a list
  // that has closed or gone reloads nothing.
  void returnRefreshReloadsOpenListsAfterTheDetailLeft() {
    ReturnRefreshNotifier notifier;
    LeavingPage detail;
    notifier.fireWhenLeft(detail);
    ListHolder open;
    ListHolder closed;
    auto gone = std::make_unique<ListHolder>();
    int openReloads = 0;
    int otherReloads = 0;
    // All three lists register before the detail leaves; one is then closed and one destroyed, so
    // only the open list may reload.
    notifier.reloadWhileOpen(open, [&] { ++openReloads; });
    notifier.reloadWhileOpen(closed, [&] { ++otherReloads; });
    notifier.reloadWhileOpen(*gone, [&] { ++otherReloads; });
    closed.close();
    gone.reset();
    detail.leave();
    // Still zero right after leaving, because the reload waits for the event loop; QTRY_COMPARE
    // runs the loop until the reload arrives.
    QCOMPARE(openReloads, 0);
    QTRY_COMPARE(openReloads, 1);
    // The notifier's count rises once for the one leaving.
    QCOMPARE(notifier.value(), 1);
    QCOMPARE(otherReloads, 0);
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
    // The signal carries the new count as its argument.
    QCOMPARE(first.last().at(0).toInt(), 2);
  }
};

QTEST_GUILESS_MAIN(TestConnectivity)
#include "tst_connectivity.moc"
