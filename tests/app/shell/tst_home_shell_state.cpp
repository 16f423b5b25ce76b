#include <QSignalSpy>
#include <QTest>

#include "app/live_notification_listener.h"
#include "app/shell/home_shell_state.h"
#include "core/connectivity/connectivity_bloc.h"
#include "core/widgets/snack_bar_queue.h"
#include "support/connectivity/fake_connectivity_monitor.h"
#include "support/shell/live_notifications.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

namespace {
// The offline queue as the banner sees it.
class FakePendingCount : public QObject {
  Q_OBJECT
  Q_PROPERTY(int pendingCount READ pendingCount NOTIFY pendingCountChanged)
 public:
  int pendingCount() const { return count_; }
  void set(int count) {
    count_ = count;
    Q_EMIT pendingCountChanged(count);
  }
 Q_SIGNALS:
  void pendingCountChanged(int count);

 private:
  int count_ = 0;
};

// The live list after each arrival, newest first, at most 50; serials number the arrivals.
struct LiveList {
  NotificationState arrive(const QString& title) {
    state.items.prepend(AppNotification{title, ++serial});
    if (state.items.size() > 50) state.items.removeLast();
    return state;
  }
  NotificationState signOut() {
    state.items.clear();
    return state;
  }
  NotificationState state;
  quint64 serial = 0;
};

struct Shell {
  Shell() {
    auto made = std::make_unique<FakeConnectivityMonitor>();
    monitor = made.get();
    connectivity = std::make_unique<ConnectivityBloc>(std::move(made));
    state = std::make_unique<HomeShellState>(HomeShellState::Sources{connectivity.get(), &pending});
  }
  FakeConnectivityMonitor* monitor;
  std::unique_ptr<ConnectivityBloc> connectivity;
  FakePendingCount pending;
  std::unique_ptr<HomeShellState> state;
};
}  // namespace

// The home shell's banner, and the window's snack bars with their live-notification listener.
class TestHomeShellState : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void bannerPrecedence_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("stalled");
    QTest::addColumn<ShellBanner::Kind>("kind");
    QTest::newRow("online, nothing pending") << false << 0 << false << ShellBanner::Kind::None;
    QTest::newRow("online, pending") << false << 3 << false << ShellBanner::Kind::Pending;
    QTest::newRow("offline hides pending") << true << 3 << false << ShellBanner::Kind::Offline;
    QTest::newRow("offline, nothing pending") << true << 0 << false << ShellBanner::Kind::Offline;
    QTest::newRow("stalled before pending") << false << 3 << true << ShellBanner::Kind::Stalled;
    QTest::newRow("offline before stalled") << true << 3 << true << ShellBanner::Kind::Offline;
  }
  void bannerPrecedence() {
    QFETCH(bool, offline);
    QFETCH(int, pending);
    QFETCH(bool, stalled);
    QFETCH(ShellBanner::Kind, kind);
    QCOMPARE(ShellBanner::kindFor(offline, pending, stalled), kind);
  }

  // The banner follows connectivity and the queue as they change; no report yet is online.
  void bannerFollowsItsSources() {
    Shell s;
    ShellBanner* banner = s.state->banner();
    QSignalSpy changed(banner, &ShellBanner::changed);
    QCOMPARE(banner->kind(), ShellBanner::Kind::None);

    s.pending.set(3);
    QCOMPARE(banner->kind(), ShellBanner::Kind::Pending);
    QCOMPARE(banner->pendingCount(), 3);

    s.monitor->goOffline();
    QTRY_COMPARE(banner->kind(), ShellBanner::Kind::Offline);

    s.monitor->goOnline();
    QTRY_COMPARE(banner->kind(), ShellBanner::Kind::Pending);
    QCOMPARE(banner->pendingCount(), 3);

    s.pending.set(0);
    QCOMPARE(banner->kind(), ShellBanner::Kind::None);
    QCOMPARE(changed.count(), 4);
  }

  // A drain counts down once per operation: the banner shows the first count at once, then at
  // most one count per interval, always ending on the latest; a change of kind is never held.
  void bannerCountIsThrottledDuringADrain() {
    Shell s;
    ShellBanner banner(s.connectivity.get(), &s.pending, nullptr, 200ms);
    QSignalSpy changed(&banner, &ShellBanner::changed);
    s.pending.set(1000);
    QCOMPARE(banner.pendingCount(), 1000);
    for (int left = 999; left > 0; --left) s.pending.set(left);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(banner.pendingCount(), 1000);
    QTRY_COMPARE(banner.pendingCount(), 1);
    QCOMPARE(changed.count(), 2);

    s.pending.set(0);
    QCOMPARE(banner.kind(), ShellBanner::Kind::None);
    QCOMPARE(changed.count(), 3);
    QTest::qWait(300);
    QCOMPARE(changed.count(), 3);
  }

  void bannerWithoutSourcesShowsNothing() {
    ShellBanner banner(nullptr, nullptr);
    QCOMPARE(banner.kind(), ShellBanner::Kind::None);
    QCOMPARE(banner.pendingCount(), 0);
  }

  // A queued message waits for the one on screen; each stays for its own duration.
  void snackBarsShowOneAfterAnother() {
    SnackBarQueue queue;
    QSignalSpy changed(&queue, &SnackBarQueue::currentChanged);
    queue.show({QStringLiteral("first"), 80ms, {}});
    queue.show({QStringLiteral("second"), 80ms, QColor(0xFFFA3535)});
    QCOMPARE(queue.text(), QStringLiteral("first"));
    QCOMPARE(queue.waiting(), 1);
    QTRY_COMPARE(queue.text(), QStringLiteral("second"));
    QCOMPARE(queue.color(), QColor(0xFFFA3535));
    QTRY_VERIFY(!queue.showing());
    QCOMPARE(changed.count(), 3);
  }

  // Each arrival shows its title, replacing the one on screen at once; the title stays for the
  // listener's duration.
  void eachArrivalShowsItsTitle() {
    SnackBarQueue bars;
    LiveNotificationListener listener(&bars, 100ms);
    LiveList live;
    listener.onState(live.arrive(QStringLiteral("Wave W-1 released")));
    QVERIFY(bars.showing());
    QCOMPARE(bars.text(), QStringLiteral("Wave W-1 released"));

    listener.onState(live.arrive(QStringLiteral("<b>ASN 7</b> arrived")));
    QCOMPARE(bars.text(), QStringLiteral("<b>ASN 7</b> arrived"));
    QCOMPARE(bars.waiting(), 0);
    QTRY_VERIFY(!bars.showing());
  }

  // Two arrivals with the same title are two snack bars; a full list still announces arrivals;
  // a state that keeps the same newest notification is no arrival.
  void arrivalsAreToldApartBySerial() {
    SnackBarQueue bars;
    LiveNotificationListener listener(&bars, 100ms);
    LiveList live;
    QSignalSpy changed(&bars, &SnackBarQueue::currentChanged);
    for (int i = 0; i < 51; ++i) listener.onState(live.arrive(QStringLiteral("same")));
    QCOMPARE(live.state.items.size(), 50);
    // Each arrival after the first hides the one before (one change) and shows itself (one).
    QCOMPARE(changed.count(), 1 + 50 * 2);
    listener.onState(live.state);
    QCOMPARE(changed.count(), 1 + 50 * 2);
  }

  // Sign-out empties the list: nothing shows, and the next arrival shows again.
  void signOutShowsNothing() {
    SnackBarQueue bars;
    LiveNotificationListener listener(&bars, 100ms);
    LiveList live;
    listener.onState(live.arrive(QStringLiteral("one")));
    bars.clear();
    QSignalSpy changed(&bars, &SnackBarQueue::currentChanged);
    listener.onState(live.signOut());
    QCOMPARE(changed.count(), 0);
    listener.onState(live.arrive(QStringLiteral("after sign-in")));
    QCOMPARE(bars.text(), QStringLiteral("after sign-in"));
  }

  // Over the real live state: what the list holds when the window appears is not announced; each
  // event that arrives is, once, in the window's snack bars; signing out shows nothing.
  void followsTheLiveNotifications() {
    LiveNotifications live;
    ScopedTestRegistry registry;
    QVERIFY(live.arrive(QStringLiteral("before the window")));
    live.mountRoot(*registry);
    live.root->announceLiveNotifications(200ms);
    SnackBarQueue* bars = live.root->snackBars();
    QSignalSpy changed(bars, &SnackBarQueue::currentChanged);
    QVERIFY(!bars->showing());

    QVERIFY(live.arrive(QStringLiteral("Wave W-0012 released")));
    QCOMPARE(bars->text(), QStringLiteral("Wave W-0012 released"));
    QCOMPARE(changed.count(), 1);

    QVERIFY(live.signOut());
    QVERIFY(!bars->showing());
    QCOMPARE(changed.count(), 2);
  }
};

QTEST_MAIN(TestHomeShellState)
#include "tst_home_shell_state.moc"
