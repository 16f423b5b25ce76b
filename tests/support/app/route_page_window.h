#pragma once

#include <QDir>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app_router/app_router.h"
#include "app_router/page_binding.h"
#include "core/widgets/modal_requests.h"
#include "support/app/main_window.h"
#include "support/app/stack_idle.h"

// The page that the application binds to route `routeName`, alone in the application's window
// (at the first location of the root navigator, without sign-in rules), `width` wide, with the
// window's dialogs. Collects the engine's warnings, so a test can fail on any.
struct RoutePageWindow {
  RoutePageWindow(const QString& routeName, int width, int height = 760) {
    if (const PageBinding* binding = PageBindings::application().find(routeName))
      bindings.add(QStringLiteral("login"), *binding);
    AppRouter::Options options;
    options.redirect = [](const QString&) { return std::optional<QString>(); };
    options.bindings = &bindings;
    options.initialLocation = QStringLiteral("/login");
    router = std::make_unique<AppRouter>(options);
    main = std::make_unique<MainWindow>(*router, nullptr, &modals);
    if (!main->window) return;
    QObject::connect(&main->engine, &QQmlEngine::warnings, &main->engine,
                     [this](const QList<QQmlError>& list) {
                       for (const QQmlError& e : list) warnings << e.toString();
                     });
    main->window->resize(width, height);
  }

  QQuickWindow* window() const { return main->window; }
  QQuickItem* root() const { return main->window->contentItem(); }
  // With TARVOLT_SCREENSHOT_DIR set, saves the window there as a picture to look at, once the
  // window is at rest.
  bool saveShot(const QString& name) const {
    const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (dir.isEmpty()) return true;
    if (!waitForStackIdle(main->window)) return false;
    QDir().mkpath(dir);
    return main->window->grabWindow().save(dir + QLatin1Char('/') + name);
  }

  PageBindings bindings;
  ModalRequests modals;
  std::unique_ptr<AppRouter> router;
  std::unique_ptr<MainWindow> main;
  QStringList warnings;
};
