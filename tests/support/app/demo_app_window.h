#pragma once

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <functional>

#include "app/app_entry.h"
#include "app/erp_app.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/theme_controller.h"
#include "features/auth/domain/auth_repository.h"
#include "support/app/click_item.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"
#include "support/themes/fake_brightness_source.h"

// The application's window over the demo server, signed in as the picker (user 7), with the root
// object (for the toasts) and the theme in the registry. `prepare` adds the keys a page needs (and
// may script the server) before the sign-in. QML warnings are collected from the start.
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

  void click(QQuickItem* item) const { clickItem(item); }
  // With TARVOLT_SCREENSHOT_DIR set, saves the window there as a picture to look at.
  void saveShot(const QString& name) const {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    QVERIFY(window->grabWindow().save(dir + QLatin1Char('/') + name));
  }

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
