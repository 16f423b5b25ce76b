#include <QSignalSpy>
#include <QTest>

#include "app/shell/home_shell_state.h"
#include "app/shell/live_notification_feed.h"
#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "support/connectivity/fake_connectivity_monitor.h"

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

// The live notification list, newest first; serials number the arrivals.
class FakeFeed : public LiveNotificationFeed {
 public:
  std::optional<Newest> newest() const override {
    if (items.isEmpty()) return std::nullopt;
    return items.first();
  }
  void arrive(const QString& title) {
    items.prepend({++serial, title});
    if (items.size() > 50) items.removeLast();
    Q_EMIT stateChanged();
  }
  void signOut() {
    items.clear();
    Q_EMIT stateChanged();
  }
  QList<Newest> items;
  quint64 serial = 0;
};

struct Shell {
  Shell() {
    auto made = std::make_unique<FakeConnectivityMonitor>();
    monitor = made.get();
    connectivity = std::make_unique<ConnectivityBloc>(std::move(made));
    state = std::make_unique<HomeShellState>(
        HomeShellState::Sources{connectivity.get(), &pending, &feed}, 100ms);
  }
  FakeConnectivityMonitor* monitor;
  std::unique_ptr<ConnectivityBloc> connectivity;
  FakePendingCount pending;
  FakeFeed feed;
  std::unique_ptr<HomeShellState> state;
};
}  // namespace

// The home shell's banner, snack bars and live-notification listener.
class TestHomeShellState : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void bannerPrecedence_data() {
    QTest::addColumn<bool>("offline");
    QTest::addColumn<int>("pending");
    QTest::addColumn<ShellBanner::Kind>("kind");
    QTest::newRow("online, nothing pending") << false << 0 << ShellBanner::Kind::None;
    QTest::newRow("online, pending") << false << 3 << ShellBanner::Kind::Pending;
    QTest::newRow("offline hides pending") << true << 3 << ShellBanner::Kind::Offline;
    QTest::newRow("offline, nothing pending") << true << 0 << ShellBanner::Kind::Offline;
  }
  void bannerPrecedence() {
    QFETCH(bool, offline);
    QFETCH(int, pending);
    QFETCH(ShellBanner::Kind, kind);
    QCOMPARE(ShellBanner::kindFor(offline, pending), kind);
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
    Shell s;
    SnackBarQueue* bars = s.state->snackBars();
    s.feed.arrive(QStringLiteral("Wave W-1 released"));
    QVERIFY(bars->showing());
    QCOMPARE(bars->text(), QStringLiteral("Wave W-1 released"));

    s.feed.arrive(QStringLiteral("<b>ASN 7</b> arrived"));
    QCOMPARE(bars->text(), QStringLiteral("<b>ASN 7</b> arrived"));
    QCOMPARE(bars->waiting(), 0);
    QTRY_VERIFY(!bars->showing());
  }

  // Two arrivals with the same title are two snack bars; a full list still announces arrivals.
  void equalTitlesAndAFullListStillShow() {
    Shell s;
    SnackBarQueue* bars = s.state->snackBars();
    QSignalSpy changed(bars, &SnackBarQueue::currentChanged);
    for (int i = 0; i < 51; ++i) s.feed.arrive(QStringLiteral("same"));
    QCOMPARE(s.feed.items.size(), 50);
    // Each arrival hides the one before (one change) and shows itself (one change).
    QCOMPARE(changed.count(), 1 + 50 * 2);
  }

  // Sign-out empties the list: nothing shows, and the next arrival shows again.
  void signOutShowsNothing() {
    Shell s;
    SnackBarQueue* bars = s.state->snackBars();
    s.feed.arrive(QStringLiteral("one"));
    QTRY_VERIFY(!bars->showing());
    QSignalSpy changed(bars, &SnackBarQueue::currentChanged);
    s.feed.signOut();
    QCOMPARE(changed.count(), 0);
    s.feed.arrive(QStringLiteral("after sign-in"));
    QCOMPARE(bars->text(), QStringLiteral("after sign-in"));
  }

  // What the list holds when the shell appears is not an arrival; a state that keeps the same
  // newest notification is not one either.
  void onlyNewArrivalsShow() {
    FakeFeed feed;
    feed.arrive(QStringLiteral("before the shell"));
    SnackBarQueue bars;
    LiveNotificationListener listener(&bars, 100ms);
    listener.follow(&feed);
    Q_EMIT feed.stateChanged();
    QVERIFY(!bars.showing());
    feed.arrive(QStringLiteral("new"));
    QCOMPARE(bars.text(), QStringLiteral("new"));
  }
};

QTEST_MAIN(TestHomeShellState)
#include "tst_home_shell_state.moc"
