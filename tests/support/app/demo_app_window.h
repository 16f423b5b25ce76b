#pragma once

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "app/app_entry.h"
#include "app/erp_app.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/theme_controller.h"
#include "features/auth/domain/auth_repository.h"
#include "support/app/click_item.h"
#include "support/app/stack_idle.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"
#include "support/themes/fake_brightness_source.h"

// The application's window over the demo server, signed in as the picker (user 7), with the root
// object (for the toasts) and the theme in the registry. `prepare` adds the keys a page needs (and
// may script the server, or open the offline queue with `openOutbox`) before the sign-in. QML
// warnings are collected from the start.
//
// The page tests drive the window through the helpers below: they search the whole visual tree
// (pages and the overlay's dialogs, sheets and snack bars, where views hang their delegates), type
// as a keyboard-wedge scanner does, and wait for the window to come to rest instead of sleeping.
struct DemoAppWindow {
  DemoAppWindow(int width, int height, Brightness brightness, const QString& locale,
                const std::function<void(DemoClient&)>& prepare) {
    ServiceRegistry& r = client.registry();
    r.registerSingleton(std::make_unique<ThemeController>(std::make_unique<FakeBrightnessSource>(),
                                                          std::chrono::milliseconds(0)));
    r.get<ThemeController>().apply(brightness, kDefaultSeedColor);
    if (prepare) prepare(client);
    awaitTask(r.get<AuthRepository>().login(
        {QStringLiteral("picker"), QStringLiteral("picker123"), QStringLiteral("DEMO")}));

    ERPApp::Parts parts;
    parts.chosenLocale = [locale] { return QLocale(locale); };
    UserAuthCache* tokens = &client.tokens();
    parts.makeRouter = [tokens](QObject* parent) {
      AppRouter::Options options;
      options.hasLogin = [tokens] { return tokens->hasLogin(); };
      return new AppRouter(options, parent);
    };
    app = &ERPApp::registerIn(r, std::make_unique<ERPApp>(parts));

    app_entry::prepareEngine(engine);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& l) {
      for (const QQmlError& e : l) warnings << e.toString();
    });
    engine.setInitialProperties({{"router", QVariant::fromValue(app->router())},
                                 {"snackBars", QVariant::fromValue(app->snackBars())},
                                 {"modals", QVariant::fromValue(app->modals())}});
    engine.load(app_entry::mainDocument());
    window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return;
    window->resize(width, height);
    window->show();
  }

  // Opens the offline queue in a folder of the window's own (from `prepare`).
  void openOutbox(DemoClient& c);
  // Every key start-up registers, but those the demo client registered itself (the API client,
  // the sign-in): each page finds what it finds in the program.
  static void registerStartupKeys(DemoClient& c);
  // The registry as start-up leaves it: every key, the offline queue (in the window's folder) and
  // the repositories that register their handlers on it.
  void prepareAsStartup(DemoClient& c);

  // --- Finding items
  // The top of the visual tree: the pages and the overlay.
  QQuickItem* root() const;
  // Whether `item` is shown: it and every item above it visible and not transparent, and some of
  // it inside the window (with `whole`, all of it: a page or sheet has ended its slide).
  bool isShown(QQuickItem* item, bool whole = false) const;
  // The first item of that name that is shown, or null.
  QQuickItem* shown(const QString& name) const;
  // Every item of that name that is shown.
  QList<QQuickItem*> allShown(const QString& name) const;
  // The first shown item of that name that lies wholly inside the window, or null.
  QQuickItem* inView(const QString& name) const;
  // The first item of that name that is visible (it and every item above it not hidden or
  // transparent), inside the window or scrolled out of it; null when there is none.
  QQuickItem* present(const QString& name) const;
  // Every such item.
  QList<QQuickItem*> allPresent(const QString& name) const;
  // The first item of that name anywhere, shown or not, or null.
  QQuickItem* named(const QString& name) const;
  // The first shown item whose text reads exactly `text`, or null.
  QQuickItem* shownText(const QString& text) const;
  // Every text, placeholder and title that a shown item holds.
  QStringList texts() const;
  // The shown item of that name, first scrolled into the middle of the list or flickable that
  // holds it (clear of a snack bar at its foot); null when there is none.
  QQuickItem* reveal(const QString& name);

  // --- Acting
  void click(QQuickItem* item) const { clickItem(item); }
  // Waits until the item of that name shows enabled (with `whole`, wholly inside the window) and
  // the window is at rest, and clicks it; false when it never does.
  bool clickShown(const QString& name, bool whole = false);
  // Types `text` (Latin-1) key by key into whatever has the focus, as a person does, with Enter
  // after it when `enter`, and waits until it has reached the focused control.
  void typeKeys(const QString& text, bool enter = false) const;
  // Scans `code` into whatever has the focus, as a keyboard-wedge scanner does: its keys and
  // Enter at a scanner's pace.
  void scanKeys(const QString& code) const;
  // Focuses `field`, empties it and types `text` (and Enter).
  void type(QQuickItem* field, const QString& text, bool enter = false) const;
  // The same into the visible field of that name (typing goes by focus: it need not be scrolled
  // into view); false when there is none.
  bool typeInto(const QString& name, const QString& text, bool enter = false);
  // Gives `field` the text as if the user had edited it (the page hears textEdited).
  static void edit(QQuickItem* field, const QString& text);

  // --- Waiting
  // Waits until no page slides and no popup is in its entrance or exit.
  bool idle() const { return waitForStackIdle(window); }
  // Waits until none of the named busy indicators shows, the window is at rest and every API call
  // on its way is answered, so that no answer arrives after the window has gone.
  bool settled(const QStringList& busy);

  // --- The demo server and the toasts
  int calls(const QString& method, const QString& path) {
    return client.server().callCount(method, path);
  }
  // Holds back every answer to reads (GET) under `path` (performed when they arrive) until
  // `releaseAnswers`: what a page shows while its read is on its way, for as long as the test
  // looks. Postings under the same path go through. Cutting the server meanwhile fails them.
  void holdAnswers(const QString& path) {
    FakeWmsServer::Fault fault;
    fault.kind = FakeWmsServer::Fault::Kind::holdReads;
    client.server().scriptFault(path, fault);
  }
  // The same for `ms` only, after which each answer goes by itself.
  void holdAnswers(const QString& path, int ms) {
    FakeWmsServer::Fault fault;
    fault.kind = FakeWmsServer::Fault::Kind::delay;
    fault.delayMs = ms;
    client.server().scriptFault(path, fault);
  }
  // Ends every hold: the answers kept back go, later calls are answered at once.
  void releaseAnswers() {
    client.server().clearFaults();
    client.server().releaseHeld();
  }
  // Brings the server back and lets the queue send what waits, while the page's next read under
  // `path` is held back (until `releaseAnswers`): true once the queue is through and that read
  // has been asked for, so that the test looks at the page while the read is on its way.
  bool sendQueueHoldingRead(const QString& path);
  QString snack() const;
  // Waits until the snack bar says `text`.
  bool snackShows(const QString& text) const;

  // With TARVOLT_SCREENSHOT_DIR set, saves the window there as a picture to look at, once it is
  // at rest.
  void saveShot(const QString& name) const {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QVERIFY(idle());
    QDir().mkpath(dir);
    QVERIFY(window->grabWindow().save(dir + QLatin1Char('/') + name));
  }

  // The folder of the offline queue; made before the client that fills it goes.
  QTemporaryDir outboxDir;
  DemoClient client;
  ERPApp* app = nullptr;
  QQmlApplicationEngine engine;
  QQuickWindow* window = nullptr;
  QStringList warnings;
};

// The rows of a page test that runs in both layouts (420 and 1280 wide), both themes and both
// languages: columns "width", "dark" and "locale".
inline void addLayoutThemeLocaleRows() {
  QTest::addColumn<int>("width");
  QTest::addColumn<bool>("dark");
  QTest::addColumn<QString>("locale");
  for (int width : {420, 1280})
    for (bool dark : {false, true})
      for (const char* locale : {"zh_CN", "en_US"})
        QTest::addRow("%d %s %s", width, dark ? "dark" : "light", locale)
            << width << dark << QString::fromLatin1(locale);
}
