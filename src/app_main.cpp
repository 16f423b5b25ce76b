#include "app_main.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/app_entry.h"
#include "app/erp_app.h"
#include "app_router/create_app_router.h"
#include "core/config/environments.h"
#include "core/config/sentry_dsn.h"
#include "init.h"

namespace app_main {

namespace {
// The address of the error-reporting service; a missing key counts as an empty one.
QString sentryAddress() {
  try {
    return Environments::sentryDSN().trimmed();
  } catch (const ConfigError&) {
    return {};
  }
}
}  // namespace

QQuickWindow* run(QQmlApplicationEngine& engine) {
  ERPApp::Parts parts;
  parts.makeRouter = [](QObject* parent) { return createAppRouter(parent); };
  auto* app = new ERPApp(std::move(parts), &engine);
  engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(app->router())}});
  engine.load(app_entry::mainDocument());
  auto* window = engine.rootObjects().isEmpty()
                     ? nullptr
                     : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (!window) throw std::runtime_error("the main window could not be built");
  window->show();
  return window;
}

QCoro::Task<void> main(QQmlApplicationEngine* engine, StartupEnvironment env) {
  co_await app_init::init(std::move(env));
  // Start-up has ended: the window may be shown from here on.
  const QString dsn = sentryAddress();
  if (sentry::_sentryDsnUsable(dsn)) {
    // The error-reporting client starts here once it exists.
  }
  run(*engine);
}

}  // namespace app_main
