#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/erp_app.h"
#include "core/themes/theme_controller.h"
#include "features/notifications/presentation/inbox_cubit.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/app/stack_idle.h"
#include "support/notifications/fake_inbox_repository.h"
#include "support/sse/live_session.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

namespace {

// The notifications page at "/notifications" in the main window, over the inbox of signed-in
// user 7 (20 entries on page 1, 5 on page 2), with the window's modal host. QML warnings are
// collected.
struct Scene {
  Scene(int width, int height, const QString& locale = QStringLiteral("zh_CN"), int entries = 20) {
    QList<InboxItem> first = inboxEntries(entries);
    if (entries > 2) {
      // Long texts in both scripts, to see them cut.
      first[1].title = QStringLiteral("入库单 ASN-20261214-001 已到货，请尽快安排月台与收货人员");
      first[1].content = QStringLiteral(
          "供应商华东物流的 12 箱货物已到达 A 区月台，请安排收货。包装外观完好，随货单据齐全，"
          "其中 3 箱为冷链商品，请优先处理并在系统中登记温度记录。");
      first[2].title = QStringLiteral("Low stock: Nitrile gloves (M) below the safety stock");
      first[2].content = QStringLiteral(
          "On hand 14 boxes, below the safety stock of 40. A replenishment request was created "
          "automatically and is waiting for approval by the warehouse manager of zone B.");
    }
    repository.pages.insert(1, first);
    repository.pages.insert(2, inboxEntries(5, 80));
    session.signIn(7);
    registry->registerSingleton(std::make_unique<ThemeController>(
        std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
    theme = &registry->get<ThemeController>();
    theme->apply(Brightness::Light, kDefaultSeedColor);
    registry->registerSingleton(std::make_unique<InboxCubit>(repository, session.cache));
    inbox = &registry->get<InboxCubit>();
    ERPApp::Parts parts;
    parts.chosenLocale = [locale] { return QLocale(locale); };
    parts.makeRouter = [](QObject* parent) {
      AppRouter::Options options;
      options.hasLogin = [] { return true; };
      options.initialLocation = QStringLiteral("/notifications");
      return new AppRouter(options, parent);
    };
    app = &ERPApp::registerIn(*registry, std::make_unique<ERPApp>(std::move(parts)));
    main = std::make_unique<MainWindow>(*app->router(), app->snackBars(), app->modals());
    QObject::connect(&main->engine, &QQmlEngine::warnings, &main->engine,
                     [this](const QList<QQmlError>& list) {
                       for (const QQmlError& e : list) warnings << e.toString();
                     });
    if (main->window) main->window->resize(width, height);
  }
  QQuickItem* find(const QString& name) const {
    return itemNamed(main->window->contentItem(), name, true);
  }
  void click(QQuickItem* item) const { clickItem(item); }
  void shoot(const QString& name) const {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QVERIFY(main->window->grabWindow().save(dir + QLatin1Char('/') + name));
  }

  LiveSession session;
  FakeInboxRepository repository;
  ScopedTestRegistry registry;
  ThemeController* theme = nullptr;
  InboxCubit* inbox = nullptr;
  ERPApp* app = nullptr;
  std::unique_ptr<MainWindow> main;
  QStringList warnings;
};

}  // namespace

class TestNotificationsPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cleanup() { S::load(QStringLiteral("zh_CN")); }

  // The layout follows the window's width (the table from 900), in both themes and languages,
  // without a QML warning.
  void layouts_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("entries");
    QTest::newRow("1280 light zh") << 1280 << true << false << "zh_CN" << 20;
    QTest::newRow("900 dark en") << 900 << true << true << "en_US" << 20;
    QTest::newRow("899 light en") << 899 << false << false << "en_US" << 20;
    QTest::newRow("400 dark zh") << 400 << false << true << "zh_CN" << 20;
    QTest::newRow("400 empty, light en") << 400 << false << false << "en_US" << 0;
    QTest::newRow("1280 empty, dark zh") << 1280 << true << true << "zh_CN" << 0;
  }
  void layouts() {
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    QFETCH(int, entries);
    Scene s(width, 760, locale, entries);
    QVERIFY(s.main->window);
    if (dark) s.theme->apply(Brightness::Dark, kDefaultSeedColor);
    QVERIFY(QTest::qWaitForWindowExposed(s.main->window, kWaitMs));
    QTRY_VERIFY(s.find(wide ? "notificationTable" : "notificationList"));
    QVERIFY(!s.find(wide ? "notificationList" : "notificationTable"));
    if (entries == 0)
      QTRY_VERIFY(s.find(wide ? "tableEmpty" : "notificationEmpty"));
    else
      QTRY_VERIFY(s.find(wide ? "tableRow0" : "notificationTile0"));
    QTest::qWait(600);  // the theme's cross-fade
    s.shoot(QStringLiteral("notifications_%1_%2_%3_%4.png")
                .arg(width)
                .arg(dark ? "dark" : "light", locale)
                .arg(entries));
    if (!wide && entries > 0) {
      // At the end of the list, while the next page loads: the spinner row below the last tile.
      s.repository.hold = true;
      QQuickItem* list = s.find("notificationList");
      const auto number = [list](const char* name) { return list->property(name).toReal(); };
      // The list learns its full height while it makes the tiles on the way down.
      for (int step = 0; step < 10; ++step) {
        list->setProperty("contentY", number("originY") + number("contentHeight") +
                                          number("bottomMargin") - number("height"));
        QTest::qWait(20);
      }
      QTRY_VERIFY(s.inbox->loadingMore());
      QTRY_VERIFY(s.find("notificationSpinnerRow"));
      QTest::qWait(100);
      s.shoot(QStringLiteral("notifications_%1_%2_end.png").arg(width).arg(locale));
    }
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }

  // Opening the page loads nothing, also in a tall narrow window that 20 tiles do not fill: only a
  // move of the list that leaves less than 300 pixels below the visible part asks for the next
  // page. Once no more pages exist the spinner row goes.
  void narrowListLoadsOnlyWhenMoved() {
    Scene s(400, 2600);
    QVERIFY(s.main->window);
    QVERIFY(QTest::qWaitForWindowExposed(s.main->window, kWaitMs));
    QTRY_COMPARE(s.inbox->count(), 20);
    QQuickItem* list = nullptr;
    QTRY_VERIFY((list = s.find("notificationList")));
    QVERIFY(waitForStackIdle(s.main->window));  // the page's entrance and every layout pass
    QCOMPARE(s.repository.pagesAsked, QList<int>{1});
    QVERIFY(s.find("notificationSpinnerRow"));

    list->setProperty("contentY", list->property("contentY").toReal() + 8);
    QTRY_COMPARE(s.repository.pagesAsked, (QList<int>{1, 2}));
    QTRY_COMPARE(s.inbox->count(), 25);
    QVERIFY(!s.inbox->hasMore());
    QTRY_VERIFY(!s.find("notificationSpinnerRow"));
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }

  // A first page that fills the view asks for nothing more until the list is scrolled near its
  // end: the rule measures the laid-out list, not an estimate made before the tiles existed.
  void narrowFullViewWaitsForAScroll() {
    Scene s(400, 760);
    QVERIFY(s.main->window);
    QVERIFY(QTest::qWaitForWindowExposed(s.main->window, kWaitMs));
    QTRY_COMPARE(s.inbox->count(), 20);
    QQuickItem* list = nullptr;
    QTRY_VERIFY((list = s.find("notificationList")));
    QVERIFY(waitForStackIdle(s.main->window));  // the page's entrance and every layout pass
    QCOMPARE(s.repository.pagesAsked, QList<int>{1});
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QTRY_COMPARE(s.repository.pagesAsked, (QList<int>{1, 2}));
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }

  // An empty inbox can still be pulled down to load it again.
  void emptyNarrowListPullsToRefresh() {
    Scene s(400, 760, QStringLiteral("zh_CN"), 0);
    QVERIFY(s.main->window);
    QVERIFY(QTest::qWaitForWindowExposed(s.main->window, kWaitMs));
    QQuickItem* list = nullptr;
    QTRY_VERIFY((list = s.find("notificationList")));
    QVERIFY(waitForStackIdle(s.main->window));
    const QPoint from = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
    QTest::mousePress(s.main->window, Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 240; dy += 10) {
      QTest::mouseMove(s.main->window, from + QPoint(0, dy), 10);
    }
    QTest::mouseRelease(s.main->window, Qt::LeftButton, {}, from + QPoint(0, 240), 10);
    QTRY_COMPARE(s.repository.pagesAsked, (QList<int>{1, 1}));
  }

  // Keyboard only: Enter on a tile opens its sheet; once Esc has closed it, the tile has the
  // focus again.
  void tileKeepsTheFocusAfterItsSheet() {
    Scene s(400, 760);
    QVERIFY(s.main->window);
    QVERIFY(QTest::qWaitForWindowExposed(s.main->window, kWaitMs));
    QQuickItem* tile = nullptr;
    QTRY_VERIFY((tile = s.find("notificationTile1")));
    QVERIFY(waitForStackIdle(s.main->window));
    tile->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(s.main->window, Qt::Key_Return);
    QTRY_VERIFY(s.find("sheetCancel"));
    QVERIFY(!tile->hasActiveFocus());
    QTest::keyClick(s.main->window, Qt::Key_Escape);
    QTRY_VERIFY(!s.find("sheetCancel"));
    QTRY_VERIFY(tile->hasActiveFocus());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }

  // The mark-all button, clicked as a person clicks (held down for a moment) right after the
  // list opened, marks all on its first click, wide and narrow.
  void markAllActsOnTheFirstClick_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("button");
    QTest::newRow("wide") << 1280 << "wideMarkAllRead";
    QTest::newRow("narrow") << 400 << "narrowMarkAllRead";
  }
  void markAllActsOnTheFirstClick() {
    QFETCH(int, width);
    QFETCH(QString, button);
    Scene s(width, 760);
    QVERIFY(s.main->window);
    QVERIFY(QTest::qWaitForWindowExposed(s.main->window, kWaitMs));
    QQuickItem* markAll = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        (markAll = s.find(button)) && markAll->isVisible() && markAll->isEnabled(), 20000);
    clickItemAsPerson(markAll);
    QTRY_COMPARE_WITH_TIMEOUT(s.inbox->unreadCount(), 0, 20000);
    QCOMPARE(s.repository.marks.size(), 1);
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }

  // Tapping an unread tile marks it read and opens its sheet with the mark-read button, which
  // then marks nothing twice; the mark-all button ends disabled once nothing is unread.
  void narrowTapAndMarkAll() {
    Scene s(400, 760);
    QVERIFY(s.main->window);
    QVERIFY(QTest::qWaitForWindowExposed(s.main->window, kWaitMs));
    QQuickItem* tile = nullptr;
    QTRY_VERIFY((tile = s.find("notificationTile0")));
    QVERIFY(waitForStackIdle(s.main->window));
    s.click(tile);
    QTRY_COMPARE(s.repository.marks, QList<QList<qint64>>{{100}});
    QQuickItem* markRead = nullptr;
    QTRY_VERIFY((markRead = s.find("sheetMarkRead")));
    QVERIFY(!s.find("sheetCancel"));
    QCOMPARE(s.find("sheetText")->property("text").toString(), QString("c100"));
    QVERIFY(waitForStackIdle(s.main->window));
    s.shoot(QStringLiteral("notifications_sheet_400.png"));
    s.click(markRead);
    QTRY_VERIFY(!s.find("sheetMarkRead"));
    // The tile marked the entry already: the sheet's button sends nothing more.
    QTest::qWait(100);
    QCOMPARE(s.repository.marks, QList<QList<qint64>>{{100}});

    QQuickItem* markAll = s.find("narrowMarkAllRead");
    QVERIFY(markAll && markAll->isEnabled());
    s.click(markAll);
    QTRY_COMPARE(s.inbox->unreadCount(), 0);
    QTRY_VERIFY(!markAll->isEnabled());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }
};

QTEST_MAIN(TestNotificationsPage)
#include "tst_notifications_page.moc"
