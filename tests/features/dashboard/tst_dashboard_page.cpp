#include <QQuickItem>
#include <QtTest>

#include "app/erp_app.h"
#include "features/dashboard/data/dashboard_repository_impl.h"
#include "features/dashboard/presentation/dashboard_page_controller.h"
#include "features/serial/data/serial_repository_impl.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"

namespace {

// Stands in for the inbox: an unread count that changes.
class UnreadCounter : public QObject {
  Q_OBJECT
  Q_PROPERTY(int unreadCount MEMBER unreadCount NOTIFY unreadCountChanged)
 public:
  int unreadCount = 0;
  void set(int n) {
    unreadCount = n;
    Q_EMIT unreadCountChanged();
  }
 Q_SIGNALS:
  void unreadCountChanged();
};

// The application's window on the dashboard over the demo server; `overviewFailures` first
// overview calls fail with a server error.
struct DashboardScreen : DemoAppWindow {
  explicit DashboardScreen(int width, Brightness brightness = Brightness::Light,
                           const QString& locale = QStringLiteral("zh_CN"),
                           int overviewFailures = 0)
      : DemoAppWindow(width, 800, brightness, locale, [overviewFailures](DemoClient& c) {
          if (overviewFailures > 0) {
            FakeWmsServer::Fault fault;
            fault.status = 500;
            fault.times = overviewFailures;
            c.server().scriptFault(QStringLiteral("/app/v1/stock-quants:overview"), fault);
          }
          ServiceRegistry& r = c.registry();
          r.registerLazySingleton<DashboardRepository>(
              [registry = &r] { return createDashboardRepositoryImpl(*registry); });
          // The tiles' tests land on the serial look-up, which needs its repository.
          r.registerLazySingleton<SerialRepository>(
              [registry = &r] { return createSerialRepositoryImpl(*registry); });
        }) {
    if (window) app->router()->go(QStringLiteral("/"));
  }

  DashboardPageController* controller() const {
    QQuickItem* body = named(QStringLiteral("dashboardList"));
    QQuickItem* page = body ? body->parentItem() : nullptr;
    return page ? page->property("controller").value<DashboardPageController*>() : nullptr;
  }
};

}  // namespace

// The dashboard in the application's window against the demo server.
class TestDashboardPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The demo figures, the low-stock row at an unknown location and the last 14 trend bars, in
  // both layouts, themes and languages; with TARVOLT_SCREENSHOT_DIR set each is saved.
  void demoFigures_data() { addLayoutThemeLocaleRows(); }
  void demoFigures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    DashboardScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    QVERIFY(screen.window);
    QTRY_VERIFY2(screen.present(QStringLiteral("figuresCard")),
                 qPrintable(screen.warnings.join(QLatin1Char('\n'))));
    DashboardPageController* controller = screen.controller();
    QVERIFY(controller);
    QCOMPARE(controller->figures().mid(0, 3), (QStringList{"3", "8", "1200"}));
    QCOMPARE(controller->trend()->count(), 14);
    QCOMPARE(controller->lowStock()->count(), 4);
    QCOMPARE(controller->lowStock()->value(2, "location").toString(), QString("#999"));
    QCOMPARE(controller->lowStock()->value(0, "location").toString(), QString("A-01-01"));
    QVERIFY(screen.present(QStringLiteral("agingSection")));
    QVERIFY(!screen.present(QStringLiteral("unreadBadge")));
    // Every tile's name reads whole, also the long English ones on a narrow window.
    const int tiles = controller->entries()->rowCount();
    QVERIFY(tiles > 0);
    for (int i = 0; i < tiles; ++i) {
      QQuickItem* tile = screen.present(QStringLiteral("entryTile%1").arg(i));
      QVERIFY(tile);
      QStringList cut;
      const std::function<void(QQuickItem*)> findCut = [&](QQuickItem* item) {
        if (item->property("truncated").toBool()) cut << item->property("text").toString();
        for (QQuickItem* child : item->childItems()) findCut(child);
      };
      findCut(tile);
      QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char(' '))));
    }
    QTest::qWait(100);
    screen.saveShot(QStringLiteral("dashboard_%1_%2_%3.png")
                        .arg(width < 700 ? "narrow" : "wide", dark ? "dark" : "light", locale));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A failed overview shows only the head and the error view; the retry brings the content.
  void failureAndRetry() {
    DashboardScreen screen(420, Brightness::Light, QStringLiteral("en_US"), 1);
    QVERIFY(screen.window);
    QTRY_VERIFY(screen.present(QStringLiteral("dashboardFailure")));
    QVERIFY(!screen.present(QStringLiteral("entryGrid")));
    QVERIFY(!screen.present(QStringLiteral("figuresCard")));
    QVERIFY(screen.present(QStringLiteral("bellButton")));
    screen.saveShot(QStringLiteral("dashboard_failure.png"));
    screen.click(itemNamed(screen.present(QStringLiteral("dashboardFailure")),
                           QStringLiteral("retryButton")));
    QTRY_VERIFY(screen.present(QStringLiteral("figuresCard")));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The error view fits the window: no scroll bar is drawn, and pulling the page down still
  // loads it again.
  void failurePullsToRefresh() {
    DashboardScreen screen(420, Brightness::Light, QStringLiteral("en_US"), 1);
    QVERIFY(screen.window);
    QTRY_VERIFY(screen.present(QStringLiteral("dashboardFailure")));
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
    QQuickItem* list = screen.present(QStringLiteral("dashboardList"));
    QVERIFY(list);
    for (const QQuickItem* item : list->findChildren<QQuickItem*>())
      QVERIFY2(!item->inherits("QQuickScrollBar") || !item->isVisible(), "a scroll bar shows");
    const QPoint from = list->mapToScene(QPointF(list->width() / 2, 140)).toPoint();
    QTest::mousePress(screen.window, Qt::LeftButton, {}, from);
    for (int dy = 10; dy <= 240; dy += 10)
      QTest::mouseMove(screen.window, from + QPoint(0, dy), 10);
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, from + QPoint(0, 240), 10);
    QTRY_VERIFY(screen.present(QStringLiteral("figuresCard")));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The bell follows the unread count; a tile goes to its screen.
  void badgeAndEntry() {
    UnreadCounter unread;
    unread.unreadCount = 3;
    DashboardScreen screen(1280, Brightness::Light, QStringLiteral("zh_CN"));
    QVERIFY(screen.window);
    QTRY_VERIFY(screen.present(QStringLiteral("figuresCard")));
    // In the application the inbox state is the source; here a stand-in.
    screen.controller()->setBadgeSource(&unread);
    QTRY_VERIFY(screen.present(QStringLiteral("unreadBadge")));
    QCOMPARE(screen.controller()->badgeText(), QString("3"));
    unread.set(120);
    QCOMPARE(screen.controller()->badgeText(), QString("99+"));
    unread.set(0);
    QTRY_VERIFY(!screen.present(QStringLiteral("unreadBadge")));

    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));

    screen.click(screen.present(QStringLiteral("entryTile6")));
    QTRY_COMPARE(screen.app->router()->location(), QString("/wms/serial"));
  }

  // Tab reaches the entry tiles; Enter or Space on one goes to its screen.
  void tilesOpenFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void tilesOpenFromTheKeyboard() {
    QFETCH(int, key);
    DashboardScreen screen(1280, Brightness::Light, QStringLiteral("zh_CN"));
    QVERIFY(screen.window);
    QTRY_VERIFY(screen.present(QStringLiteral("entryTile0")));
    screen.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(screen.window, kWaitMs));
    auto focused = [&] {
      QQuickItem* item = screen.window->activeFocusItem();
      return item ? item->objectName() : QString();
    };
    for (int tabs = 0; tabs < 40 && focused() != QLatin1String("entryTile0"); ++tabs)
      QTest::keyClick(screen.window, Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("entryTile0"));
    for (int tabs = 0; tabs < 6; ++tabs) QTest::keyClick(screen.window, Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("entryTile6"));
    QTest::keyClick(screen.window, Qt::Key(key));
    QTRY_COMPARE(screen.app->router()->location(), QString("/wms/serial"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestDashboardPage)
#include "tst_dashboard_page.moc"
