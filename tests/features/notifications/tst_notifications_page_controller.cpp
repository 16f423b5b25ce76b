#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "core/async/detached.h"
#include "features/notifications/presentation/notification_time_text.h"
#include "features/notifications/presentation/notifications_page_controller.h"
#include "l10n/s.h"
#include "support/notifications/fake_inbox_repository.h"
#include "support/session/await_task.h"
#include "support/sse/live_session.h"
#include "support/widgets/fake_ui_steps.h"

namespace {

InboxItem entry(const QString& status, const std::optional<QString>& createdAt) {
  InboxItem item;
  item.id = 1;
  item.status = status;
  item.createdAt = createdAt;
  return item;
}

// Also notes what each sheet offered while it was open (its model goes with the sheet).
struct SheetSteps : FakeUiSteps {
  QCoro::Task<QVariant> sheet(QString name, QString title, QObject* model) override {
    offeredMarkRead << model->property("unread").toBool();
    return FakeUiSteps::sheet(std::move(name), std::move(title), model);
  }
  QList<bool> offeredMarkRead;
};

// The page's controller over the inbox of signed-in user 7, whose first page holds 20 entries
// (ids 100 down, even positions unread), with sheets answered from a script.
struct Page {
  Page() {
    repository.pages.insert(1, inboxEntries(20));
    session.signIn(7);
  }
  LiveSession session;
  FakeInboxRepository repository;
  InboxCubit inbox{repository, session.cache};
  SheetSteps steps;
  NotificationsPageController controller{&inbox, &steps};
};

}  // namespace

class TestNotificationsPageController : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cleanup() { S::load(QStringLiteral("zh_CN")); }

  // The time text in both languages: zoned times in local time (here 8 hours ahead of UTC),
  // others as they stand, short ones unchanged and without the read mark.
  void timeText_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("status");
    QTest::addColumn<std::optional<QString>>("createdAt");
    QTest::addColumn<QString>("text");
    const std::optional<QString> utc = QStringLiteral("2024-05-01T08:30:00Z");
    QTest::newRow("unread, UTC") << "zh_CN"
                                 << "SENT" << utc << "2024-05-01 16:30";
    QTest::newRow("read, zh") << "zh_CN"
                              << "READ" << utc << "2024-05-01 16:30 · 已读";
    QTest::newRow("read, en") << "en_US"
                              << "READ" << utc << "2024-05-01 16:30 · Read";
    QTest::newRow("received is unread") << "en_US"
                                        << "RECEIVED" << utc << "2024-05-01 16:30";
    QTest::newRow("revoked is read") << "en_US"
                                     << "REVOKED" << utc << "2024-05-01 16:30 · Read";
    QTest::newRow("offset with fraction")
        << "zh_CN"
        << "SENT" << std::optional<QString>("2024-05-01T08:30:00.123456+02:00")
        << "2024-05-01 14:30";
    QTest::newRow("offset across midnight")
        << "zh_CN"
        << "SENT" << std::optional<QString>("2024-05-01T23:59:59-0500") << "2024-05-02 12:59";
    QTest::newRow("no zone") << "zh_CN"
                             << "SENT" << std::optional<QString>("2024-05-01T08:30:00")
                             << "2024-05-01 08:30";
    QTest::newRow("no zone, read, en")
        << "en_US"
        << "READ" << std::optional<QString>("2024-05-01T08:30:00.5") << "2024-05-01 08:30 · Read";
    QTest::newRow("not a real date")
        << "zh_CN"
        << "SENT" << std::optional<QString>("2024-13-01T08:30:00Z") << "2024-13-01 08:30";
    QTest::newRow("date only, read")
        << "en_US"
        << "READ" << std::optional<QString>("2024-05-01") << "2024-05-01";
    QTest::newRow("none, read") << "en_US"
                                << "READ" << std::optional<QString>() << "";
  }
  void timeText() {
    QFETCH(QString, locale);
    QFETCH(QString, status);
    QFETCH(std::optional<QString>, createdAt);
    S::load(locale);
    QTEST(notificationTimeText(entry(status, createdAt), S::of().notificationsRead(),
                               QTimeZone(8 * 3600)),
          "text");
  }

  // Narrow tiles: an unread one is marked read and opens with the mark-read button; a read one
  // opens with "cancel" and sends nothing; while entries are being marked, a tile does nothing.
  // The sheet's mark-read answer marks an entry still unread: the tile's mark went first, so
  // the call is sent once.
  void tileTaps_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<QList<QList<qint64>>>("marks");
    QTest::newRow("unread") << 0 << false << "" << 1 << QList<QList<qint64>>{{100}};
    QTest::newRow("unread, sheet's button too")
        << 0 << false << "markRead" << 1 << QList<QList<qint64>>{{100}};
    QTest::newRow("read") << 1 << false << "" << 1 << QList<QList<qint64>>{};
    QTest::newRow("while busy") << 0 << true << "" << 0 << QList<QList<qint64>>{{98}};
  }
  void tileTaps() {
    QFETCH(int, row);
    QFETCH(bool, busy);
    QFETCH(QString, answer);
    Page p;
    if (busy) {
      p.repository.hold = true;
      detached(p.inbox.markRead(98), QStringLiteral("test"));
      QVERIFY(!p.controller.tilesEnabled());
    }
    if (!answer.isEmpty()) p.steps.values << answer;
    p.controller.tapTile(row);
    QTEST(int(p.steps.sheets.size()), "sheets");
    QTEST(p.repository.marks, "marks");
    if (!p.steps.sheets.isEmpty()) {
      QCOMPARE(p.steps.sheets.first().name, QString("notifications.detail"));
      QCOMPARE(p.steps.sheets.first().title, QString("t%1").arg(100 - row));
      QCOMPARE(p.steps.offeredMarkRead, QList<bool>{row == 0});
    }
  }

  // A wide row opens its sheet and marks nothing until the sheet's button asks; it also opens
  // while entries are being marked.
  void rowTaps() {
    Page p;
    p.controller.tapRow(0);
    QCOMPARE(p.steps.sheets.size(), 1);
    QVERIFY(p.repository.marks.isEmpty());
    p.steps.values << NotificationSheetModel::markReadAnswer();
    p.controller.tapRow(0);
    QCOMPARE(p.repository.marks, QList<QList<qint64>>{{100}});
    p.repository.hold = true;
    detached(p.inbox.markRead(98), QStringLiteral("test"));
    p.controller.tapRow(2);
    QCOMPARE(p.steps.sheets.size(), 3);
  }

  // The mark-all control: only with something unread and no mark call running. The table's
  // unread marks follow the inbox.
  void markAllEnablement() {
    Page p;
    QVERIFY(p.controller.canMarkAllRead());
    QCOMPARE(p.controller.unreadRows().mid(0, 2), (QVariantList{true, false}));
    p.repository.hold = true;
    p.controller.markAllRead();
    QVERIFY(!p.controller.canMarkAllRead());
    p.repository.settle(1);
    QTRY_VERIFY(!p.inbox.busy());
    QCOMPARE(p.inbox.unreadCount(), 0);
    QVERIFY(!p.controller.canMarkAllRead());
    QVERIFY(!p.controller.unreadRows().contains(true));
  }

  // The page's holder only borrows the application's inbox: closing it (the page left) leaves
  // the inbox open and working, and the closed holder stops following it.
  void closingThePageLeavesTheInbox() {
    Page p;
    QTRY_COMPARE(p.controller.items()->count(), 20);
    p.controller.close();
    QVERIFY(!p.inbox.isClosed());
    p.repository.pages.insert(1, inboxEntries(3));
    awaitTask(p.inbox.refresh());
    QCOMPARE(p.inbox.count(), 3);
    QCOMPARE(p.controller.items()->count(), 20);
  }

  // A scroll to less than 300 above the end asks for the next page; exactly 300 does not, nor
  // a list at its top.
  void loadsMoreNearTheEnd_data() {
    QTest::addColumn<qreal>("extentBelow");
    QTest::addColumn<qreal>("scrolledFromTop");
    QTest::addColumn<QList<int>>("pagesAsked");
    QTest::newRow("299.5") << 299.5 << 40.0 << QList<int>{1, 2};
    QTest::newRow("300") << 300.0 << 40.0 << QList<int>{1};
    QTest::newRow("at its top") << 120.0 << 0.0 << QList<int>{1};
    QTest::newRow("view not filled") << -120.0 << 0.0 << QList<int>{1, 2};
  }
  void loadsMoreNearTheEnd() {
    QFETCH(qreal, extentBelow);
    QFETCH(qreal, scrolledFromTop);
    Page p;
    p.controller.listMoved(extentBelow, scrolledFromTop);
    QTEST(p.repository.pagesAsked, "pagesAsked");
  }

  // The narrow list takes a page appended and a refresh in place: rows are inserted and removed,
  // never reset, so the view keeps its position.
  void listChangesInPlace() {
    Page p;
    InboxListModel* model = p.controller.items();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    p.repository.pages.insert(2, inboxEntries(20, 80));
    awaitTask(p.inbox.loadMore());
    QCOMPARE(model->count(), 40);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 20);
    awaitTask(p.inbox.refresh());
    QCOMPARE(model->count(), 20);
    QCOMPARE(resets.size(), 0);
    QCOMPARE(model->data(model->index(0), InboxListModel::TitleTextRole).toString(),
             QString("t100"));
    QVERIFY(model->data(model->index(0), InboxListModel::UnreadRole).toBool());
  }

  // The table's rows: an empty title and content show "-", the status column offers the two
  // labels as its filter values, and a search matches title or content in any case.
  void tableColumnsAndSearch() {
    S::load(QStringLiteral("en_US"));
    const auto columns = NotificationsPageController::columns();
    QCOMPARE(columns.size(), 4);
    InboxItem unread;
    unread.content = QStringLiteral("Pallet ABC at dock 3");
    InboxItem read = unread;
    read.status = QStringLiteral("READ");
    QCOMPARE(columns.at(0).text(unread), QString("-"));
    QVERIFY(columns.at(0).expand);
    QCOMPARE(columns.at(3).filterValue(unread), QString("Unread"));
    QCOMPARE(columns.at(3).filterValue(read), QString("Read"));
    QVERIFY(!columns.at(1).sortKey);
    QVERIFY(NotificationsPageController::matches(unread, QStringLiteral("abc")));
    QVERIFY(!NotificationsPageController::matches(unread, QStringLiteral("abd")));
  }
};

QTEST_GUILESS_MAIN(TestNotificationsPageController)
#include "tst_notifications_page_controller.moc"
