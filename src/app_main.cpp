#include "app_main.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/app_entry.h"
#include "app/erp_app.h"
#include "app_router/create_app_router.h"
#include "core/bootstrap/error_reporting_client.h"
#include "core/config/environments.h"
#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "core/notifications/notification_cubit.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/session/session_manager.h"
#include "core/sse/sse_client.h"
#include "core/themes/app_theme_cubit.h"
#include "core/themes/theme_controller.h"
#include "core/themes/theme_services.h"
#include "core/utilities/diagnostics.h"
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
  ServiceRegistry& registry = ServiceRegistry::current();
  if (!registry.isRegistered<AppThemeCubit>()) registerThemeServices(registry);

  ERPApp::Parts parts;
  parts.makeRouter = [](QObject* parent) { return createAppRouter(parent); };
  parts.startTheme = [] {
    locate<AppThemeCubit>().init();
    // The theme is shown from the stored choices at once, before the first frame.
    locate<ThemeController>();
  };
  parts.chosenLocale = [] { return locate<AppThemeCubit>().currentLocale().toQLocale(); };
  parts.onLocaleChoiceChanged = [](QObject* receiver, std::function<void()> changed) {
    QObject::connect(&locate<AppThemeCubit>(), &AppThemeCubit::stateChanged, receiver,
                     std::move(changed));
  };
  parts.makeNotifications = [](QObject* parent) -> QObject* {
    // A new live notification brings the inbox up to date once the inbox exists.
    return new NotificationCubit(&locate<SseClient>(), &locate<UserAuthCache>(), {}, parent);
  };
  parts.onResume = [] { locate<SseClient>().resumeReconnect(); };
  // The root object is the registry's last entry, so it goes first, after the engine.
  auto owned = std::make_unique<ERPApp>(std::move(parts));
  ERPApp* app = owned.get();
  registry.registerSingleton(std::move(owned));
  app->announceLiveNotifications();
  engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(app->router())},
                               {QStringLiteral("snackBars"), QVariant::fromValue(app->snackBars())},
                               {QStringLiteral("modals"), QVariant::fromValue(app->modals())}});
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
  // A renewal that failed for want of the network is tried again as soon as it returns.
  auto* sessionManager = new SessionManager(&locate<ConnectivityBloc>());
  sessionManager->setParent(engine);
  sessionManager->start();
  // Start-up has ended: the window may be shown from here on.
  // Parsing refuses an address that is not usable: no client is made then.
  if (const auto target = ErrorReportTarget::parse(sentryAddress())) {
    auto* reporting = new ErrorReportingClient(*target, engine);
    reporting->install(locate<Diagnostics>());
  }
  run(*engine);
}

}  // namespace app_main
