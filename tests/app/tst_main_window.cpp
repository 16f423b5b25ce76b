#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/startup_failure.h"
#include "app_router/app_router.h"
#include "core/bootstrap/instance_lock.h"
#include "core/bootstrap/startup_environment.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/preference/keychain_secret_store.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/theme_controller.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/session/demo_client.h"
#include "support/session/memory_preference_store.h"
#include "support/shell/live_notifications.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

namespace {

// The main window over a signed-in router, on the home shell, with the root object's snack bars
// fed by live notifications. The profile page holds a text field.
struct Fixture {
  Fixture() {
    registry->registerSingleton(std::make_unique<ThemeController>(
        std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
    QFile page(dir.filePath("Profile.qml"));
    if (page.open(QIODevice::WriteOnly))
      page.write(
          "import QtQuick\nimport QtQuick.Controls\nimport Tarvolt\n"
          "Item { property PageEntry entry\n"
          "  TextField { objectName: 'profileField'; width: 200 } }\n");
    bindings.add("profile", {QUrl::fromLocalFile(page.fileName()), {}, {}, {}, {}});
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &bindings;
    router = std::make_unique<AppRouter>(options);
    live.mountRoot(*registry);
    live.root->announceLiveNotifications(std::chrono::milliseconds(60000));
    main = std::make_unique<MainWindow>(*router, live.root->snackBars());
  }
  QQuickItem* item(const QString& name) const {
    return itemNamed(main->window->contentItem(), name);
  }
  // Pushes the profile above the shell and clicks into its field.
  bool openProfile() {
    router->push("/profile");
    QQuickItem* field = nullptr;
    if (!QTest::qWaitFor(
            [&] {
              field = item("profileField");
              return field && field->isVisible();
            },
            kWaitMs))
      return false;
    clickItem(field);
    return field->hasActiveFocus();
  }

  // The notifications outlive the registry, which owns the root object that shows them.
  LiveNotifications live;
  ScopedTestRegistry registry;
  QTemporaryDir dir;
  PageBindings bindings;
  std::unique_ptr<AppRouter> router;
  std::unique_ptr<MainWindow> main;
};

}  // namespace

// The window's own parts: the snack bars over every page and the platform's back; and the window
// that tells why the program could not start.
class TestMainWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A live notification that arrives while a page above the shell is open shows on top of that
  // page (as plain text); messages of a kind take that kind's toast colour.
  void snackBarsShowOverPushedPages() {
    Fixture f;
    QVERIFY(f.main->window);
    QVERIFY(QTest::qWaitForWindowActive(f.main->window, kWaitMs));
    QVERIFY(f.openProfile());
    QCOMPARE(f.router->location(), QStringLiteral("/profile"));

    QVERIFY(f.live.arrive(QStringLiteral("<b>Wave</b> released")));
    QQuickItem* bar = f.item("snackBar");
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible() && bar->opacity() == 1.0);
    QQuickItem* text = f.item("snackBarText");
    QCOMPARE(text->property("text").toString(), QStringLiteral("<b>Wave</b> released"));
    QCOMPARE(text->property("textFormat").toInt(), 0);  // Text.PlainText
    // Drawn above the pages, not inside one of them.
    QVERIFY(!f.item("pages")->isAncestorOf(bar));

    const SnackBarColor colours = f.registry->get<ThemeController>().snackBarColor();
    SnackBarQueue* bars = f.live.root->snackBars();
    bars->hideCurrent();
    bars->showMessage(QStringLiteral("2 operations were refused"), SnackBarQueue::Kind::Warning);
    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("2 operations were refused"));
    QCOMPARE(bar->property("color").value<QColor>(), colours.warning);
    bars->showMessage(QStringLiteral("after"), SnackBarQueue::Kind::Error);
    bars->hideCurrent();
    QTRY_COMPARE(bar->property("color").value<QColor>(), colours.error);
  }

  // Esc (even from a focused text field), Alt+Left and the mouse's back button pop the page
  // above the shell; on the shell's own page there is nothing to pop and nothing happens.
  void platformBackPopsThePushedPage_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Alt+Left") << "alt+left";
    QTest::newRow("mouse back button") << "mouse";
  }
  void platformBackPopsThePushedPage() {
    QFETCH(QString, gesture);
    Fixture f;
    QVERIFY(f.main->window);
    QVERIFY(QTest::qWaitForWindowActive(f.main->window, kWaitMs));
    QQuickWindow* window = f.main->window;
    auto back = [&] {
      if (gesture == "esc")
        QTest::keyClick(window, Qt::Key_Escape);
      else if (gesture == "alt+left")
        QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
      else
        QTest::mouseClick(window, Qt::BackButton, {}, QPoint(640, 400));
    };
    QVERIFY(f.openProfile());
    back();
    QTRY_COMPARE(f.router->location(), QStringLiteral("/"));
    QCOMPARE(f.router->rootStack()->depth(), 1);

    back();
    QTest::qWait(50);
    QCOMPARE(f.router->location(), QStringLiteral("/"));
    QVERIFY(f.router->shellShown());
  }

  // In a small window (800 x 480) the sign-in page scrolls with a visible scroll bar, and
  // scrolling to its end brings the sign-in button into the window. With TARVOLT_SCREENSHOT_DIR
  // set, a picture of the page is saved there for a look by eye.
  void signInPageScrollsInASmallWindow() {
    DemoClient client;
    AppRouter::Options options;
    options.hasLogin = [&client] { return client.tokens().hasLogin(); };
    AppRouter router(options);
    MainWindow main(router);
    QQuickWindow* window = main.window;
    QVERIFY(window);
    window->resize(800, 480);
    QVERIFY(QTest::qWaitForWindowExposed(window, kWaitMs));
    QQuickItem* button = nullptr;
    QTRY_VERIFY((button = itemNamed(window->contentItem(), "loginButton", true)));
    QTRY_COMPARE(window->width(), 800);

    // The visible flickable that holds the button, and its scroll bar.
    QQuickItem* area = button->parentItem();
    while (area && !area->inherits("QQuickFlickable")) area = area->parentItem();
    QVERIFY(area);
    QTRY_VERIFY(area->property("contentHeight").toReal() > area->height());
    auto bottomOf = [&] { return button->mapToScene(QPointF(0, button->height())).y(); };
    QVERIFY(bottomOf() > window->height());
    QQuickItem* bar = nullptr;
    for (QQuickItem* child : area->childItems())
      if (child->inherits("QQuickScrollBar")) bar = child;
    QVERIFY(bar);
    QVERIFY(bar->isVisible() && bar->width() > 0 && bar->height() > 0);
    auto* thumb = bar->property("contentItem").value<QQuickItem*>();
    QVERIFY(thumb && thumb->isVisible() && thumb->opacity() > 0);

    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(window->grabWindow().save(dir + "/login_800x480_top.png"));
    area->setProperty("contentY", area->property("contentHeight").toReal() - area->height());
    QTRY_VERIFY(bottomOf() <= window->height());
    if (!dir.isEmpty()) QVERIFY(window->grabWindow().save(dir + "/login_800x480_end.png"));
  }

  // The failure window shows its message; the known causes are told in words of the catalog, in
  // the stored language. Its Close button, Esc and Enter close it.
  void startupFailureWindowShowsTheMessage_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("shown");  // the start of the text shown
    QTest::addColumn<int>("closeKey");   // 0: a click on Close
    QTest::newRow("configuration") << "config"
                                   << "AES_KEY length 15" << int(Qt::Key_Escape);
    QTest::newRow("another copy runs") << "running"
                                       << "Tarvolt WMS is already running." << int(Qt::Key_Return);
    QTest::newRow("no keyring answers") << "keyring"
                                        << "The system keyring did not answer" << 0;
  }
  void startupFailureWindowShowsTheMessage() {
    QFETCH(QString, cause);
    QFETCH(QString, shown);
    QFETCH(int, closeKey);
    const auto restore = qScopeGuard([] { AppLocalizationDelegate::load(QLocale("zh_CN")); });
    StartupEnvironment env;
    env.makePreferenceStore = [] {
      auto store = std::make_unique<MemoryPreferenceStore>();
      store->values.insert("USER_PREFERENCE", R"({"language":"en_US"})");
      return store;
    };
    std::exception_ptr failure =
        cause == "config"    ? std::make_exception_ptr(std::runtime_error("AES_KEY length 15"))
        : cause == "running" ? std::make_exception_ptr(AlreadyRunningError("lock held"))
                             : std::make_exception_ptr(SecretServiceUnavailable("no answer"));
    const QString message = startup_failure::message(failure, env);
    QVERIFY2(message.startsWith(shown), qPrintable(message));

    QQmlEngine engine;
    app_entry::prepareEngine(engine);
    QQuickWindow* window = startup_failure::showWindow(engine, message);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window, kWaitMs));
    QQuickItem* text = itemNamed(window->contentItem(), "startupFailureMessage");
    QVERIFY(text);
    QCOMPARE(text->property("text").toString(), message);
    QVERIFY(text->isVisible() && text->width() > 0 && text->height() > 0);

    QQuickItem* close = itemNamed(window->contentItem(), "startupFailureClose");
    QVERIFY(close && close->isVisible());
    QCOMPARE(close->childItems().value(0)->property("text").toString(), S::of().cameraClose());
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window, kWaitMs));
    if (closeKey != 0)
      QTest::keyClick(window, Qt::Key(closeKey));
    else
      clickItem(close);
    QTRY_VERIFY(!window->isVisible());
  }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
