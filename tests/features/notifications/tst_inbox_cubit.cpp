#include <QtTest>
#include <stdexcept>

#include "core/async/detached.h"
#include "features/notifications/presentation/inbox_cubit.h"
#include "support/log_capture.h"
#include "support/notifications/fake_inbox_repository.h"
#include "support/session/await_task.h"
#include "support/sse/live_session.h"

namespace {

// A signed-in user 7 whose inbox answers page 1 with `firstPage`, and the inbox holder over it.
struct Fixture {
  explicit Fixture(QList<InboxItem> firstPage = inboxEntries(20)) {
    repository.pages.insert(1, firstPage);
    session.signIn(7);
    inbox = std::make_unique<InboxCubit>(repository, session.cache, clock);
  }
  // From now on calls wait for the test; `base` is the number of the next one.
  int holdFromHere() {
    repository.hold = true;
    return repository.calls();
  }
  // Starts an operation without waiting for it.
  void start(QCoro::Task<void> task) { detached(std::move(task), QStringLiteral("test")); }
  QList<qint64> ids() const {
    QList<qint64> out;
    for (const InboxItem& item : inbox->state().items) out << item.id;
    return out;
  }
  QString nowText() const {
    return clock->now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  }

  LiveSession session;
  FakeInboxRepository repository;
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
  std::unique_ptr<InboxCubit> inbox;
};

QList<qint64> idRange(qint64 from, int count) {
  QList<qint64> out;
  for (int i = 0; i < count; ++i) out << from - i;
  return out;
}

}  // namespace

class TestInboxCubit : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Signing in loads page 1: a full page may have more behind it, a short one not.
  void firstPageOnSignIn_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("hasMore");
    QTest::newRow("20") << 20 << true;
    QTest::newRow("19") << 19 << false;
    QTest::newRow("0") << 0 << false;
  }
  void firstPageOnSignIn() {
    QFETCH(int, size);
    Fixture f(inboxEntries(size));
    QCOMPARE(f.repository.pagesAsked, QList<int>{1});
    QCOMPARE(f.inbox->count(), size);
    QCOMPARE(f.inbox->unreadCount(), (size + 1) / 2);
    QTEST(f.inbox->hasMore(), "hasMore");
    QVERIFY(!f.inbox->loadingMore() && !f.inbox->busy());
  }

  // A further page is appended; an empty one ends the paging and keeps the list.
  void loadMoreAppends() {
    Fixture f;
    f.repository.pages.insert(2, inboxEntries(20, 80, 0));
    awaitTask(f.inbox->loadMore());
    QCOMPARE(f.ids(), idRange(100, 40));
    QCOMPARE(f.inbox->unreadCount(), 10);
    QVERIFY(f.inbox->hasMore());
    awaitTask(f.inbox->loadMore());
    QCOMPARE(f.repository.pagesAsked, (QList<int>{1, 2, 3}));
    QCOMPARE(f.inbox->count(), 40);
    QVERIFY(!f.inbox->hasMore());
    QVERIFY(!f.inbox->loadingMore());
  }

  void loadMoreAsksNothing_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("while loading") << "loading";
    QTest::newRow("no more pages") << "short page";
  }
  void loadMoreAsksNothing() {
    QFETCH(QString, when);
    Fixture f(inboxEntries(when == "loading" ? 20 : 19));
    const int base = f.holdFromHere();
    if (when == "loading") {
      f.start(f.inbox->loadMore());
      QVERIFY(f.inbox->loadingMore());
    }
    const int before = f.repository.calls();
    f.start(f.inbox->loadMore());
    QCOMPARE(f.repository.calls(), before);
    if (when == "loading") {
      f.repository.settle(base, inboxEntries(3, 80));
      QTRY_VERIFY(!f.inbox->loadingMore());
      QCOMPARE(f.inbox->count(), 23);
    }
  }

  // A failed page ends the loading and keeps the list; the next loadMore asks the same page.
  void loadMoreAfterAFailureAsksTheSamePage() {
    Fixture f;
    f.repository.failure = std::make_exception_ptr(InboxNetworkFailure());
    awaitTask(f.inbox->loadMore());
    QVERIFY(!f.inbox->loadingMore());
    QCOMPARE(f.inbox->count(), 20);
    f.repository.failure = nullptr;
    f.repository.pages.insert(2, inboxEntries(5, 80));
    awaitTask(f.inbox->loadMore());
    QCOMPARE(f.repository.pagesAsked, (QList<int>{1, 2, 2}));
    QCOMPARE(f.inbox->count(), 25);
  }

  // The server's pages shift when entries arrive: an entry listed already is not listed twice.
  void loadMoreSkipsEntriesListedAlready() {
    Fixture f;
    f.repository.pages.insert(2, inboxEntries(20, 81));  // 81 is the last of page 1
    awaitTask(f.inbox->loadMore());
    QCOMPARE(f.ids(), idRange(100, 39));
    QVERIFY(f.inbox->hasMore());
  }

  // Marking one entry sends its id, whatever its status, and marks it read now.
  void markReadMarksTheEntry() {
    Fixture f;
    awaitTask(f.inbox->markRead(100));
    QCOMPARE(f.repository.marks, QList<QList<qint64>>{{100}});
    const InboxItem& item = f.inbox->state().items.first();
    QCOMPARE(item.status, QString("READ"));
    QCOMPARE(item.readAt, std::optional<QString>(f.nowText()));
    QCOMPARE(f.inbox->unreadCount(), 9);
    QVERIFY(!f.inbox->busy());
    awaitTask(f.inbox->markRead(99));  // read already: sent all the same
    QCOMPARE(f.repository.marks.size(), 2);
  }

  // While one mark call runs, another mark call of either kind is ignored.
  void markCallsIgnoredWhileBusy_data() {
    QTest::addColumn<bool>("allFirst");
    QTest::newRow("markRead running") << false;
    QTest::newRow("markAllRead running") << true;
  }
  void markCallsIgnoredWhileBusy() {
    QFETCH(bool, allFirst);
    Fixture f;
    const int base = f.holdFromHere();
    f.start(allFirst ? f.inbox->markAllRead() : f.inbox->markRead(100));
    QVERIFY(f.inbox->busy());
    f.start(f.inbox->markRead(98));
    f.start(f.inbox->markAllRead());
    QCOMPARE(f.repository.calls(), base + 1);
    f.repository.settle(base);
    QTRY_VERIFY(!f.inbox->busy());
  }

  // Mark-all sends no ids and leaves every entry read, keeping the read times they had.
  void markAllReadMarksEverything() {
    QList<InboxItem> page = inboxEntries(4);
    page[1].status = QStringLiteral("DELETED");
    page[2].status = QStringLiteral("REVOKED");
    page[3].readAt = QStringLiteral("2024-04-01T00:00:00");
    Fixture f(page);
    awaitTask(f.inbox->markAllRead());
    QCOMPARE(f.repository.marks, QList<QList<qint64>>{{}});
    for (const InboxItem& item : f.inbox->state().items) QCOMPARE(item.status, QString("READ"));
    QCOMPARE(f.inbox->state().items.at(0).readAt, std::optional<QString>(f.nowText()));
    QCOMPARE(f.inbox->state().items.at(3).readAt, std::optional<QString>("2024-04-01T00:00:00"));
    QCOMPARE(f.inbox->unreadCount(), 0);
    QVERIFY(!f.inbox->busy());
  }

  void markAllReadWithNothingUnreadSendsNothing() {
    Fixture f(inboxEntries(5, 100, 0));
    awaitTask(f.inbox->markAllRead());
    QVERIFY(f.repository.marks.isEmpty());
  }

  // A failed call keeps the list and ends the flag it set, also for a failure that is not the
  // inbox's own (then written down as a fault).
  void failuresEndTheirFlag_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("inboxFailure");
    for (const char* op : {"loadMore", "markRead", "markAllRead"}) {
      QTest::addRow("%s, inbox failure", op) << op << true;
      QTest::addRow("%s, unreadable reply", op) << op << false;
    }
  }
  void failuresEndTheirFlag() {
    QFETCH(QString, operation);
    QFETCH(bool, inboxFailure);
    Fixture f;
    const InboxState before = f.inbox->state();
    LogCapture log("tarvolt.failure", LogCapture::Levels::AsConfigured);
    f.repository.failure = inboxFailure ? std::make_exception_ptr(InboxUnknownFailure())
                                        : std::make_exception_ptr(std::runtime_error("bad reply"));
    if (operation == "loadMore")
      awaitTask(f.inbox->loadMore());
    else if (operation == "markRead")
      awaitTask(f.inbox->markRead(100));
    else
      awaitTask(f.inbox->markAllRead());
    QCOMPARE(f.inbox->state(), before);
    QCOMPARE(log.contains("std::runtime_error: bad reply"), !inboxFailure);
  }

  // A failed refresh keeps what was shown.
  void failedRefreshKeepsTheList() {
    Fixture f;
    f.repository.failure = std::make_exception_ptr(InboxNetworkFailure());
    const InboxState before = f.inbox->state();
    awaitTask(f.inbox->refresh());
    QCOMPARE(f.inbox->state(), before);
  }

  // A refresh that ends while a loadMore runs is replaced by the loadMore's result, built from
  // the entries it started with.
  void loadMoreOutlivesARefresh() {
    Fixture f;
    const int base = f.holdFromHere();
    f.start(f.inbox->loadMore());
    f.start(f.inbox->refresh());
    f.repository.settle(base + 1, inboxEntries(20, 200));
    QTRY_COMPARE(f.inbox->state().items.first().id, 200);
    f.repository.settle(base, inboxEntries(20, 80));
    QTRY_COMPARE(f.ids(), idRange(100, 40));
    QVERIFY(!f.inbox->loadingMore());
  }

  // markRead changes the list of the moment its call returns.
  void markReadAppliesToTheListOfItsReturn() {
    Fixture f;
    const int base = f.holdFromHere();
    f.start(f.inbox->markRead(90));
    f.start(f.inbox->refresh());
    f.repository.settle(base + 1, inboxEntries(20, 96));  // 90 is unread in it
    QTRY_COMPARE(f.inbox->state().items.first().id, 96);
    f.repository.settle(base);
    QTRY_COMPARE(f.inbox->unreadCount(), 9);
    QCOMPARE(f.inbox->state().items.first().id, 96);
    QCOMPARE(f.inbox->state().items.at(6).status, QString("READ"));
  }

  // markAllRead publishes the list it started with, all read, and paging goes on from that
  // list's pages: a page appended meanwhile is asked for again.
  void markAllReadPublishesItsStartingList() {
    Fixture f;
    const int base = f.holdFromHere();
    f.start(f.inbox->markAllRead());
    f.start(f.inbox->loadMore());
    f.repository.settle(base + 1, inboxEntries(20, 80));
    QTRY_COMPARE(f.inbox->count(), 40);
    f.repository.settle(base);
    QTRY_VERIFY(!f.inbox->busy());
    QCOMPARE(f.ids(), idRange(100, 20));
    QCOMPARE(f.inbox->unreadCount(), 0);
    f.repository.hold = false;
    f.repository.pages.insert(2, inboxEntries(20, 80));
    awaitTask(f.inbox->loadMore());
    QCOMPARE(f.repository.pagesAsked.mid(1), (QList<int>{2, 2}));
    QCOMPARE(f.ids(), idRange(100, 40));
  }

  // A loadMore that started after markAllRead and still runs when the marks end keeps its flag,
  // and then appends its page to the entries it started with.
  void markAllReadLeavesARunningLoadMoreLoading() {
    Fixture f;
    const int base = f.holdFromHere();
    f.start(f.inbox->markAllRead());
    f.start(f.inbox->loadMore());
    f.repository.settle(base);
    QTRY_VERIFY(!f.inbox->busy());
    QVERIFY(f.inbox->loadingMore());
    f.repository.settle(base + 1, inboxEntries(20, 80));
    QTRY_VERIFY(!f.inbox->loadingMore());
    QCOMPARE(f.ids(), idRange(100, 40));
  }

  // Sign-out empties the inbox and starts the paging again.
  void signOutEmptiesTheInbox() {
    Fixture f;
    f.repository.pages.insert(2, inboxEntries(20, 80));
    awaitTask(f.inbox->loadMore());
    f.session.signOut();
    QCOMPARE(f.inbox->state(), InboxState{});
    f.session.signIn(7, QStringLiteral("b"));
    QTRY_COMPARE(f.inbox->count(), 20);
    awaitTask(f.inbox->loadMore());
    QCOMPARE(f.repository.pagesAsked, (QList<int>{1, 2, 1, 2}));
  }

  // No user sees a page of another session: an answer that arrives after a sign-out, or after
  // another user signed in, is dropped, and so is anything after the holder closed.
  void lateAnswersAreDropped_data() {
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("signed out") << "sign-out";
    QTest::newRow("another user signed in") << "switch";
    QTest::newRow("holder closed") << "close";
  }
  void lateAnswersAreDropped() {
    QFETCH(QString, meanwhile);
    Fixture f(inboxEntries(0));
    const int base = f.holdFromHere();
    f.start(f.inbox->refresh());
    if (meanwhile == "close") {
      f.inbox->close();
    } else {
      f.session.signOut();
      if (meanwhile == "switch") f.session.signIn(9, QStringLiteral("other"));
    }
    QSignalSpy published(f.inbox.get(), &StateHolder::stateChanged);
    f.repository.settle(base, inboxEntries(20, 700));
    QTest::qWait(20);
    QVERIFY(!f.ids().contains(700));
    if (meanwhile == "close") QCOMPARE(published.count(), 0);
  }

  // A burst of live events reloads page 1 at most twice: one reload running, one waiting.
  void eventBurstsCoalesce() {
    Fixture f;
    const int base = f.holdFromHere();
    for (int i = 0; i < 5; ++i) f.inbox->refreshForEvent();
    QCOMPARE(f.repository.calls(), base + 1);
    f.repository.settle(base, inboxEntries(20, 300));
    QTRY_COMPARE(f.repository.calls(), base + 2);
    f.inbox->refreshForEvent();  // joins the one waiting
    f.repository.settle(base + 1, inboxEntries(20, 400));
    QTRY_COMPARE(f.inbox->state().items.first().id, 400);
    QTRY_COMPARE(f.repository.calls(), base + 3);
    f.repository.settle(base + 2, inboxEntries(20, 500));
    QTRY_COMPARE(f.inbox->state().items.first().id, 500);
    QTest::qWait(20);
    QCOMPARE(f.repository.calls(), base + 3);
    QCOMPARE(f.repository.pagesAsked.mid(base), (QList<int>{1, 1, 1}));
  }

  // Of two refreshes, the newer one's page stands, whichever answers last.
  void newerRefreshWins() {
    Fixture f;
    const int base = f.holdFromHere();
    f.start(f.inbox->refresh());
    f.start(f.inbox->refresh());
    f.repository.settle(base + 1, inboxEntries(20, 600));
    QTRY_COMPARE(f.inbox->state().items.first().id, 600);
    f.repository.settle(base, inboxEntries(20, 500));
    QTest::qWait(20);
    QCOMPARE(f.inbox->state().items.first().id, 600);
  }
};

QTEST_GUILESS_MAIN(TestInboxCubit)
#include "tst_inbox_cubit.moc"
