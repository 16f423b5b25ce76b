#include <QtQuickTest/quicktest.h>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "app/app_entry.h"
#include "app/shell/home_shell_state.h"
#include "app/shell/outbox_refusals.h"
#include "core/connectivity/connectivity_bloc.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/outbox/outbox_service.h"
#include "core/themes/theme_controller.h"
#include "core/transport/http/api_exception.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/item_search.h"
#include "support/connectivity/fake_connectivity_monitor.h"
#include "support/outbox/outbox_fixture.h"
#include "support/shell/live_notifications.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

namespace {
// A window of the given width holding one QML snippet that uses the shell's types.
struct Scene {
  Scene(int width, const QByteArray& body, int height = 720) {
    app_entry::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Tarvolt\nWindow {\n  width: " + QByteArray::number(width) +
            "; height: " + QByteArray::number(height) + "; visible: true\n" + body + "\n}\n",
        QUrl(QStringLiteral("qrc:/scene.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) qWarning() << component.errorString();
  }
  template <class T = QQuickItem>
  T* find(const QString& name) const {
    if (T* found = window->findChild<T*>(name)) return found;
    return window->contentItem()->findChild<T*>(name);
  }
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
};

// The shell frame over a bare page named "page".
const QByteArray kFrameOverPage =
    "HomeShellFrame { anchors.fill: parent\n"
    "  Item { objectName: 'page'; anchors.fill: parent } }";

bool shown(QQuickItem* item) {
  return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

void click(QQuickItem* item) {
  clickItem(item);
}
}  // namespace

// The shells and the rail as drawn: which navigation shows at which width, the rail's toggle,
// the banner's text.
class TestShellFrame : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void rail_expandsAndCollapses() {
    Scene scene(1280,
                "AppNavigationRail { objectName: 'rail'; height: parent.height }\n"
                "AppNavigationRail { objectName: 'other'; x: 300; height: parent.height }");
    QVERIFY(scene.window);
    auto* rail = scene.find("rail");
    QVERIFY(rail);
    auto* toggle = rail->findChild<QQuickItem*>(QStringLiteral("railToggle"));
    QVERIFY(toggle);
    QCOMPARE(rail->width(), 88.0);
    // Collapsed, the footer entries are icon buttons centred under the destinations.
    QQuickItem* profile = itemNamed(rail, QStringLiteral("railFooter:/profile"));
    QVERIFY(shown(profile));
    QCOMPARE(profile->mapToItem(rail, QPointF(profile->width() / 2, 0)).x(), 44.0);

    click(toggle);
    QCOMPARE(rail->width(), 240.0);
    QVERIFY(rail->property("expanded").toBool());
    // Every rail keeps its own flag: the other one is still collapsed.
    QCOMPARE(scene.find("other")->width(), 88.0);

    click(rail->findChild<QQuickItem*>(QStringLiteral("railToggle")));
    QCOMPARE(rail->width(), 88.0);
  }

  void navigationByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("rail");
    QTest::newRow("599: bottom bar") << 599 << false;
    QTest::newRow("600: rail") << 600 << true;
  }
  void navigationByWidth() {
    QFETCH(int, width);
    QFETCH(bool, rail);
    Scene scene(width,
                "HomeShellFrame { anchors.fill: parent }\n"
                "WmsShellFrame { objectName: 'wms'; anchors.fill: parent; location: '/profile' }");
    QVERIFY(scene.window);
    QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
    QCOMPARE(shown(scene.find("homeRail")), rail);
    QCOMPARE(shown(scene.find("bottomBar")), !rail);
    QCOMPARE(shown(scene.find("wmsRail")), rail);
    // On the standalone pages no destination is selected.
    QCOMPARE(scene.find("wmsRail")->property("selectedIndex").toInt(), -1);
  }

  // The banner says offline in words of the catalog and takes no room once back online.
  void bannerTextAndRoom() {
    ScopedTestRegistry registry;
    auto monitor = std::make_unique<FakeConnectivityMonitor>();
    FakeConnectivityMonitor* fake = monitor.get();
    registry->registerSingleton(std::make_unique<ConnectivityBloc>(std::move(monitor)));
    Scene scene(1280, "HomeShellFrame { anchors.fill: parent }");
    QVERIFY(scene.window);
    auto* banner = scene.find("statusBanner");
    QVERIFY(banner);
    QCOMPARE(banner->height(), 0.0);

    fake->goOffline();
    QTRY_VERIFY(banner->height() > 0);
    QCOMPARE(scene.find("bannerText")->property("text").toString(), S::of().offlineBanner());

    fake->goOnline();
    QTRY_COMPARE(banner->height(), 0.0);
    QVERIFY(!banner->isVisible());
  }

  // Queued operations that the server refused at replay are each listed under the banner, with
  // their document and the server's reason, until the user dismisses them (not as a toast that
  // goes by). While replay outcomes cannot be written the banner says that the queued work is
  // held back, for as long as that lasts.
  void bannerListsRefusalsAndShowsAStall() {
    LiveNotifications live;
    OutboxFixture f;
    live.mountRoot(*f.registry);
    OutboxService* outbox = f.registerService();
    live.root->announceDroppedOperations(outbox);
    AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US")));
    const auto refuse = [&f](const char* reason) {
      return f.recorder("x", [reason] {
        throw ApiException(400, QString::fromUtf8(reason), ApiExceptionCategory::business);
      });
    };
    outbox->registerHandler("outbound.pick", refuse("picking is cancelled"));
    outbox->registerHandler("wave.run", refuse("wave is closed"));
    outbox->registerHandler("x", f.recorder("x"));
    Scene scene(1280, kFrameOverPage);
    QVERIFY(scene.window);
    QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
    // The warnings shown and their dismiss buttons, in the order drawn (delegates are items of
    // the list, not its QObject children).
    const auto shownItems = [&](const QString& name) {
      QList<QQuickItem*> found;
      std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == name && item->isVisible()) found << item;
        for (QQuickItem* child : item->childItems()) walk(child);
      };
      walk(scene.window->contentItem());
      return found;
    };
    const auto refusals = [&] {
      QStringList texts;
      for (QQuickItem* item : shownItems("outboxRefusalText"))
        texts << item->property("text").toString();
      return texts;
    };

    awaitTask(outbox->enqueue("outbound.pick", {{"id", 4}, {"number", "PK-0004"}}));
    awaitTask(outbox->enqueue("wave.run", {{"id", 9}, {"number", "W-0009"}}));
    QCOMPARE(awaitTask(outbox->drain()), true);
    const QStringList both{
        outboxDropWarning({"outbound.pick", true, "picking is cancelled", "PK-0004"}),
        outboxDropWarning({"wave.run", true, "wave is closed", "W-0009"})};
    QVERIFY(both[0].contains("PK-0004") && both[0].contains("picking is cancelled"));
    QTRY_COMPARE(refusals(), both);
    QVERIFY(!live.root->snackBars()->showing());
    auto* page = scene.find("page");
    QTRY_VERIFY(page->mapToScene(QPointF(0, 0)).y() > 0);

    click(shownItems("outboxRefusalDismiss").value(0));
    QTRY_COMPARE(refusals(), QStringList{both[1]});
    click(shownItems("outboxRefusalDismiss").value(0));
    QTRY_COMPARE(refusals(), QStringList{});
    QTRY_COMPARE(page->mapToScene(QPointF(0, 0)).y(), 0.0);

    auto* banner = scene.find("statusBanner");
    awaitTask(outbox->enqueue("x", {}));
    f.probe().failWrites(true);
    QCOMPARE(awaitTask(outbox->drain()), false);
    const QString held = S::of().outboxStoreStalled() + " · " + S::of().outboxPendingBanner(1);
    QTRY_COMPARE(scene.find("bannerText")->property("text").toString(), held);
    QCOMPARE(awaitTask(outbox->drain()), false);
    QCOMPARE(scene.find("bannerText")->property("text").toString(), held);
    QVERIFY(banner->isVisible());
    f.probe().failWrites(false);
    QCOMPARE(awaitTask(outbox->drain()), true);
    QTRY_VERIFY(!banner->isVisible());
    AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN")));
  }

  // A posting that runs online is no work waiting: the banner counts it, with what follows it,
  // only once it is handed to the queue. One whose record cannot be written still goes out, and
  // the banner says that the queue file cannot be written.
  void bannerCountsAPostingOnlyOnceTheQueueHasIt() {
    LiveNotifications live;
    OutboxFixture f;
    live.mountRoot(*f.registry);
    OutboxService* outbox = f.registerService();
    AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US")));
    Scene scene(1280, kFrameOverPage);
    QVERIFY(scene.window);
    QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
    auto* banner = scene.find("statusBanner");
    const auto bannerText = [&] { return scene.find("bannerText")->property("text").toString(); };
    const auto anyReceipt = [](const QJsonObject&) { return true; };
    const QList<OutboxRecord> receipt{{"asn.receive", {{"asnId", 1}}},
                                      {"asn.serials", {{"asnId", 1}, {"number", "SN-1"}}}};
    QSignalSpy waiting(outbox, &OutboxService::waitingChanged);

    awaitTask(outbox->beginPosting(receipt, "k1"));
    QCOMPARE(outbox->pendingCount(), 0);
    QVERIFY(!awaitTask(outbox->hasPending("asn.receive", anyReceipt)));
    QVERIFY(QQuickTest::qWaitForPolish(scene.window.get(), kWaitMs));
    QVERIFY(!banner->isVisible());
    awaitTask(outbox->endPosting("k1", PostingEnd::queued));
    QTRY_VERIFY(!waiting.isEmpty());
    QTRY_COMPARE(outbox->pendingCount(), 2);
    QVERIFY(awaitTask(outbox->hasPending("asn.receive", anyReceipt)));
    QTRY_COMPARE(bannerText(), S::of().outboxPendingBanner(2));

    outbox->registerHandler("asn.receive", f.recorder("asn.receive"));
    outbox->registerHandler("asn.serials", f.recorder("asn.serials"));
    QCOMPARE(awaitTask(outbox->drain()), true);
    QTRY_VERIFY(!banner->isVisible());

    // With nothing queued, the banner speaks of no queued work going on by itself.
    f.probe().failWrites(true);
    awaitTask(outbox->beginPosting(receipt, "k2"));
    QVERIFY(outbox->stalled());
    QTRY_COMPARE(bannerText(), S::of().outboxStoreStalledNothingQueued());
    AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN")));
  }

  // Warnings that are there before the frame is made (a copy set aside at start-up, a refusal)
  // have their room above the page too: they never lie over its header.
  void warningsFromBeforeTheFrameLieAboveThePage() {
    LiveNotifications live;
    OutboxFixture f;
    live.mountRoot(*f.registry);
    OutboxService* outbox = f.registerService();
    live.root->announceDroppedOperations(outbox);
    outbox->registerHandler("outbound.pick", f.recorder("outbound.pick", [] {
      throw ApiException(400, QStringLiteral("picking is cancelled"),
                         ApiExceptionCategory::business);
    }));
    awaitTask(outbox->enqueue("outbound.pick", {{"id", 4}, {"number", "PK-0004"}}));
    QCOMPARE(awaitTask(outbox->drain()), true);
    QCOMPARE(live.root->outboxRefusals()->size(), 1);
    Scene scene(1280, kFrameOverPage);
    QVERIFY(scene.window);
    QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
    auto* page = scene.find("page");
    auto* list = scene.find("outboxRefusals");
    QVERIFY(page && list);
    QTRY_VERIFY(list->height() > 0);
    const auto listBottom = [&] { return list->mapToScene(QPointF(0, list->height())).y(); };
    QTRY_COMPARE(page->mapToScene(QPointF(0, 0)).y(), listBottom());
  }

  // The banner never lies over the page and leaves no strip behind: wherever the pointer rests,
  // the page starts below the banner while it shows and at the top once it has gone. Only a press
  // that is under way keeps the page where it is until the button is let go, so the release lands
  // on what was pressed.
  void bannerTakesItsRoomWhereverThePointerIs() {
    ScopedTestRegistry registry;
    auto monitor = std::make_unique<FakeConnectivityMonitor>();
    FakeConnectivityMonitor* fake = monitor.get();
    registry->registerSingleton(std::make_unique<ConnectivityBloc>(std::move(monitor)));
    Scene scene(1280, kFrameOverPage);
    QVERIFY(scene.window);
    QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
    auto* page = scene.find("page");
    auto* banner = scene.find("statusBanner");
    QVERIFY(page && banner);
    const auto pageTop = [&] { return page->mapToScene(QPointF(0, 0)).y(); };
    QCOMPARE(pageTop(), 0.0);

    const QPoint overPage(640, 300);
    QTest::mouseMove(scene.window.get(), overPage);
    fake->goOffline();
    QTRY_VERIFY(banner->isVisible() && banner->height() > 0);
    QTRY_COMPARE(pageTop(), banner->height());

    fake->goOnline();
    QTRY_VERIFY(!banner->isVisible());
    QTRY_COMPARE(pageTop(), 0.0);

    // A press held over the page while the banner comes: the page moves once it is let go.
    QTest::mousePress(scene.window.get(), Qt::LeftButton, {}, overPage);
    fake->goOffline();
    QTRY_VERIFY(banner->isVisible() && banner->height() > 0);
    QVERIFY(QQuickTest::qWaitForPolish(scene.window.get(), kWaitMs));
    QCOMPARE(pageTop(), 0.0);
    QTest::mouseRelease(scene.window.get(), Qt::LeftButton, {}, overPage);
    QTRY_COMPARE(pageTop(), banner->height());
  }

  // The window's snack bar keeps clear of the shell's bottom navigation bar while it shows;
  // without it the snack bar sits at the window's bottom.
  void snackBarClearsTheBottomBar_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow: bottom bar") << 420;
    QTest::newRow("wide: rail") << 1280;
  }
  void snackBarClearsTheBottomBar() {
    QFETCH(int, width);
    ScopedTestRegistry registry;
    ERPApp::Parts parts;
    parts.makeRouter = [](QObject*) -> AppRouter* { return nullptr; };
    auto owned = std::make_unique<ERPApp>(std::move(parts));
    SnackBarQueue* bars = owned->snackBars();
    registry->registerSingleton(std::move(owned));
    Scene scene(width,
                "HomeShellFrame { anchors.fill: parent; snackBars: App.snackBars }\n"
                "LiveSnackBar { queue: App.snackBars }",
                800);
    QVERIFY(scene.window);
    QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
    bars->showMessage(QStringLiteral("saved"));

    QQuickItem* bar = scene.find("snackBar");
    QQuickItem* bottomBar = scene.find("bottomBar");
    QVERIFY(bar && bottomBar);
    const qreal clearFrom =
        bottomBar->isVisible() ? bottomBar->mapToScene(QPointF(0, 0)).y() : scene.window->height();
    const qreal barBottom = bar->mapToScene(QPointF(0, bar->height())).y();
    QVERIFY2(barBottom <= clearFrom && clearFrom - barBottom < 40,
             qPrintable(QStringLiteral("%1 / %2").arg(barBottom).arg(clearFrom)));
  }

  // Not a check: with TARVOLT_SCREENSHOT_DIR set, pictures of the banner's list of refused
  // operations and of its stall state, wide and narrow, light and dark.
  void refusalPictures() {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("TARVOLT_SCREENSHOT_DIR not set");
    AppLocalizationDelegate::load(QLocale(QStringLiteral("en_US")));
    for (const bool dark : {false, true}) {
      for (const QSize size : {QSize(1280, 720), QSize(800, 800)}) {
        LiveNotifications live;
        OutboxFixture f;
        live.mountRoot(*f.registry);
        f.registry->registerSingleton(std::make_unique<ThemeController>(
            std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
        f.registry->get<ThemeController>().apply(dark ? Brightness::Dark : Brightness::Light,
                                                 kDefaultSeedColor);
        OutboxService* outbox = f.registerService();
        live.root->announceDroppedOperations(outbox);
        outbox->registerHandler("asn.receive", f.recorder("x", [] {
          throw ApiException(400, QStringLiteral("超收 / over-receipt: SKU-2001"),
                             ApiExceptionCategory::business);
        }));
        outbox->registerHandler("x", f.recorder("x"));
        Scene scene(size.width(),
                    "HomeShellFrame { anchors.fill: parent\n"
                    "  Rectangle { anchors.fill: parent; color: Theme.scaffoldBackgroundColor } }",
                    size.height());
        QVERIFY(scene.window);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
        awaitTask(outbox->enqueue("asn.receive", {{"id", 4}, {"number", "ASN-20261215-004"}}));
        awaitTask(outbox->enqueue("asn.receive", {{"id", 5}, {"number", "ASN-20261213-008"}}));
        QCOMPARE(awaitTask(outbox->drain()), true);
        QTest::qWait(800);
        const QString tag = QStringLiteral("%1x%2_%3")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(scene.window->grabWindow().save(dir + "/shell_refused_" + tag + ".png"));
        awaitTask(outbox->enqueue("x", {}));
        f.probe().failWrites(true);
        QCOMPARE(awaitTask(outbox->drain()), false);
        QTest::qWait(400);
        QVERIFY(scene.window->grabWindow().save(dir + "/shell_stalled_" + tag + ".png"));
        f.probe().failWrites(false);
      }
    }
    AppLocalizationDelegate::load(QLocale(QStringLiteral("zh_CN")));
  }

  // Not a check: with TARVOLT_SCREENSHOT_DIR set, pictures of the home shell (rail at 1280 x 720,
  // bottom bar at 420 x 800, light and dark, with a banner and a snack bar) for a look by eye.
  void pictures() {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("TARVOLT_SCREENSHOT_DIR not set");
    for (const bool dark : {false, true}) {
      for (const QSize size : {QSize(1280, 720), QSize(420, 800)}) {
        LiveNotifications live;
        ScopedTestRegistry registry;
        live.mountRoot(*registry);
        live.root->announceLiveNotifications();
        registry->registerSingleton(std::make_unique<ThemeController>(
            std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
        registry->get<ThemeController>().apply(dark ? Brightness::Dark : Brightness::Light,
                                               kDefaultSeedColor);
        auto monitor = std::make_unique<FakeConnectivityMonitor>();
        FakeConnectivityMonitor* fake = monitor.get();
        registry->registerSingleton(std::make_unique<ConnectivityBloc>(std::move(monitor)));
        Scene scene(
            size.width(),
            "HomeShellFrame { anchors.fill: parent; snackBars: App.snackBars\n"
            "  Rectangle { anchors.fill: parent; color: Theme.scaffoldBackgroundColor\n"
            "    Text { x: 24; y: 24; text: S.navDashboard; color: Theme.colorScheme.onSurface;"
            " font.pixelSize: 20 } } }\n"
            "LiveSnackBar { queue: App.snackBars }",
            size.height());
        QVERIFY(scene.window);
        QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
        if (size.width() > 600) fake->goOffline();
        QVERIFY(live.arrive(QStringLiteral("Wave W-0012 released")));
        QTest::qWait(400);
        const QString name = QStringLiteral("%1/shell_%2x%3_%4.png")
                                 .arg(dir)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        QVERIFY(scene.window->grabWindow().save(name));
      }
    }
  }
};

QTEST_MAIN(TestShellFrame)
#include "tst_shell_frame.moc"
