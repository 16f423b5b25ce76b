#include <QtTest>

#include "app/live_notification_listener.h"
#include "core/widgets/snack_bar_queue.h"
#include "support/async/manual_timer.h"

using namespace std::chrono_literals;

namespace {

// The window's snack bars over a timer the test fires.
struct Bars {
  Bars() {
    auto owned = std::make_unique<ManualTimer>();
    timer = owned.get();
    queue = std::make_unique<SnackBarQueue>(std::move(owned));
  }
  ManualTimer* timer;
  std::unique_ptr<SnackBarQueue> queue;
};

}  // namespace

// Toasts wait their turn on the window's snack bars; a live notification still replaces the
// message on screen at once.
class TestToasts : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Three toasts in a row: each shows in turn for 2.5 s; none goes before its time is up.
  void toastsShowOneAfterAnother() {
    Bars b;
    b.queue->showToast(QStringLiteral("saved"), SnackBarQueue::Kind::Success);
    b.queue->showToast(QStringLiteral("refused"), SnackBarQueue::Kind::Error);
    b.queue->showToast(QStringLiteral("plain"));
    const QList<std::pair<QString, SnackBarQueue::Kind>> expected{
        {QStringLiteral("saved"), SnackBarQueue::Kind::Success},
        {QStringLiteral("refused"), SnackBarQueue::Kind::Error},
        {QStringLiteral("plain"), SnackBarQueue::Kind::Plain}};
    for (const auto& [text, kind] : expected) {
      QCOMPARE(b.queue->text(), text);
      QCOMPARE(b.queue->kind(), kind);
      QVERIFY(b.queue->toast());  // drawn centred
      QVERIFY(b.timer->isActive());
      QCOMPARE(b.timer->interval(), 2500ms);
      b.timer->fire();
    }
    QVERIFY(!b.queue->showing());
  }

  // A page's message takes the place of the one on screen (one already waiting still goes
  // first), in its kind's colour, for the message or the toast time.
  void pageMessagesReplaceTheOneOnScreen_data() {
    QTest::addColumn<bool>("toast");
    QTest::addColumn<int>("time");
    QTest::newRow("message") << false << 4000;
    QTest::newRow("toast") << true << 2500;
  }
  void pageMessagesReplaceTheOneOnScreen() {
    QFETCH(bool, toast);
    QFETCH(int, time);
    Bars b;
    b.queue->showToast(QStringLiteral("older"));
    b.queue->showToast(QStringLiteral("waiting"));
    b.queue->showRaised(QStringLiteral("refused"), StateHolder::MessageKind::Error, toast);
    QCOMPARE(b.queue->text(), QStringLiteral("waiting"));
    b.timer->fire();
    QCOMPARE(b.queue->text(), QStringLiteral("refused"));
    QCOMPARE(b.queue->kind(), SnackBarQueue::Kind::Error);
    QCOMPARE(b.timer->interval(), std::chrono::milliseconds(time));
  }

  // The same page message again while it shows, or waiting right behind itself, is counted as a
  // repeat, so the bar can tell it from the first; another text, another kind or a pause with
  // nothing on screen starts the count again.
  void repeatsAreCounted() {
    Bars b;
    const auto raise = [&](const char* text, auto kind) {
      b.queue->showRaised(QString::fromLatin1(text), kind, false);
      return b.queue->repeat();
    };
    const auto error = StateHolder::MessageKind::Error;
    QCOMPARE(b.queue->repeat(), 0);
    QCOMPARE(raise("not found", error), 1);
    QCOMPARE(raise("not found", error), 2);
    QCOMPARE(raise("not found", error), 3);
    QCOMPARE(raise("not found", StateHolder::MessageKind::Warning), 1);
    QCOMPARE(raise("network", error), 1);
    b.timer->fire();
    QVERIFY(!b.queue->showing());
    QCOMPARE(b.queue->repeat(), 0);
    QCOMPARE(raise("network", error), 1);

    b.queue->showToast(QStringLiteral("saved"));
    b.queue->showToast(QStringLiteral("saved"));
    b.timer->fire();
    QCOMPARE(b.queue->text(), QStringLiteral("saved"));
    QCOMPARE(b.queue->repeat(), 1);
    b.timer->fire();
    QCOMPARE(b.queue->text(), QStringLiteral("saved"));
    QCOMPARE(b.queue->repeat(), 2);
  }

  // A notification arriving while a toast shows and two wait: the one on screen goes at once,
  // the next toast shows, and the notification's title waits behind the other toast for its own
  // 3 s.
  void liveNotificationWhileToastsWait() {
    Bars b;
    LiveNotificationListener listener(b.queue.get(), 3000ms);
    b.queue->showToast(QStringLiteral("one"));
    b.queue->showToast(QStringLiteral("two"));
    b.queue->showToast(QStringLiteral("three"));

    NotificationState live;
    live.items.prepend(AppNotification{QStringLiteral("Wave W-1 released"), 1});
    listener.onState(live);

    QCOMPARE(b.queue->text(), QStringLiteral("two"));
    QCOMPARE(b.queue->waiting(), 2);
    QCOMPARE(b.timer->interval(), 2500ms);
    b.timer->fire();
    QCOMPARE(b.queue->text(), QStringLiteral("three"));
    b.timer->fire();
    QCOMPARE(b.queue->text(), QStringLiteral("Wave W-1 released"));
    QVERIFY(!b.queue->toast());
    QCOMPARE(b.timer->interval(), 3000ms);
    b.timer->fire();
    QVERIFY(!b.queue->showing());
  }

  // Sign-out takes the live titles away, on screen or waiting; the toasts keep their turns.
  void signOutDropsLiveTitles_data() {
    QTest::addColumn<bool>("secondTitle");
    QTest::addColumn<QStringList>("left");
    // The title shows, the toasts wait behind it.
    QTest::newRow("a title on screen") << false << QStringList{"saved", "refused"};
    // The second title hid the first: a toast shows, the title waits behind the toasts.
    QTest::newRow("a title waiting") << true << QStringList{"saved", "refused"};
  }
  void signOutDropsLiveTitles() {
    QFETCH(bool, secondTitle);
    QFETCH(QStringList, left);
    Bars b;
    LiveNotificationListener listener(b.queue.get(), 3000ms);
    NotificationState live;
    live.items.prepend(AppNotification{QStringLiteral("Wave W-1 released"), 1});
    listener.onState(live);
    b.queue->showToast(QStringLiteral("saved"));
    b.queue->showToast(QStringLiteral("refused"));
    if (secondTitle) {
      live.items.prepend(AppNotification{QStringLiteral("ASN 7 arrived"), 2});
      listener.onState(live);
      QCOMPARE(b.queue->waiting(), 2);
    }

    listener.onState(NotificationState{});
    QStringList shown;
    while (b.queue->showing()) {
      shown << b.queue->text();
      QCOMPARE(b.timer->interval(), 2500ms);
      b.timer->fire();
    }
    QCOMPARE(shown, left);
  }
};

QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
