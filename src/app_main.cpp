#include "app_main.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "app/app_entry.h"
#include "app/erp_app.h"
#include "app_router/create_app_router.h"
#include "app_router/page_entry.h"
#include "app_router/page_stack.h"
#include "core/async/detached.h"
#include "core/bootstrap/error_reporting_client.h"
#include "core/bootstrap/first_frame_warm_up.h"
#include "core/bootstrap/qml_document_preloader.h"
#include "core/config/environments.h"
#include "core/navigation/app_urls.h"
#include "core/notifications/notification_cubit.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/sse/sse_client.h"
#include "core/themes/app_theme_cubit.h"
#include "core/themes/theme_controller.h"
#include "core/themes/theme_services.h"
#include "core/utilities/diagnostics.h"
#include "features/notifications/presentation/inbox_cubit.h"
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

namespace {

// The root object, registered; its router already stands at the first page.
ERPApp& mountRoot() {
  ServiceRegistry& registry = ServiceRegistry::current();
  if (!registry.isRegistered<AppThemeCubit>()) registerThemeServices(registry);

  // The root object's parts, each made or looked up when the root object first needs it.
  ERPApp::Parts parts;
  parts.makeRouter = [&registry](QObject* parent) {
    return createAppRouter(registry.get<UserAuthCache>(), parent);
  };
  parts.startTheme = [&registry] {
    registry.get<AppThemeCubit>().init();
    // The theme is shown from the stored choices at once, before the first frame.
    registry.get<ThemeController>();
  };
  parts.chosenLocale = [&registry] {
    return registry.get<AppThemeCubit>().currentLocale().toQLocale();
  };
  parts.onLocaleChoiceChanged = [&registry](QObject* receiver, std::function<void()> changed) {
    QObject::connect(&registry.get<AppThemeCubit>(), &AppThemeCubit::stateChanged, receiver,
                     std::move(changed));
  };
  // The application's one inbox, made now so that it follows the sign-in from the start (and
  // before the root object, which therefore goes before it).
  InboxCubit* inbox = &registry.get<InboxCubit>();
  parts.makeNotifications = [&registry, inbox](QObject* parent) -> QObject* {
    // Every live notification brings the inbox up to date.
    return new NotificationCubit(
        &registry.get<SseClient>(), &registry.get<UserAuthCache>(),
        [inbox](const AppNotification&) { inbox->refreshForEvent(); }, parent);
  };
  parts.onResume = [&registry] { registry.get<SseClient>().resumeReconnect(); };
  // The root object is the registry's last entry, so it goes first, after the engine.
  ERPApp* app = &ERPApp::registerIn(registry, std::make_unique<ERPApp>(std::move(parts)));
  app->announceLiveNotifications();
  app->announceDroppedOperations(registry.find<OutboxService>());
  return *app;
}

// Builds the main window over the root object, hidden.
QQuickWindow* buildWindow(QQmlApplicationEngine& engine, ERPApp& root) {
  engine.setInitialProperties({{QStringLiteral("router"), QVariant::fromValue(root.router())},
                               {QStringLiteral("snackBars"), QVariant::fromValue(root.snackBars())},
                               {QStringLiteral("modals"), QVariant::fromValue(root.modals())}});
  engine.load(app_entry::mainDocument());
  auto* window = engine.rootObjects().isEmpty()
                     ? nullptr
                     : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
  if (!window) throw std::runtime_error("the main window could not be built");
  return window;
}

// The documents of the page the router first shows: the page, its frame, the shell's page.
QList<QUrl> firstPageDocuments(const AppRouter& router) {
  QList<QUrl> documents;
  if (const PageEntry* bottom = router.rootStack()->top()) {
    documents << bottom->page();
    if (bottom->framedByWmsShell()) documents << AppUrls::url(AppUrls::WmsShell);
  }
  // Within the shell, the page of its current branch.
  if (const PageEntry* top = router.top()) documents << top->page();
  return documents;
}

}  // namespace

void afterFirstFrame(QQuickWindow* window, std::chrono::milliseconds fallback) {
  // Goes with the window, and once the rest has started.
  auto* waiting = new QObject(window);
  auto started = std::make_shared<bool>(false);
  const auto begin = [waiting, started] {
    if (std::exchange(*started, true)) return;
    waiting->deleteLater();
    detached(app_init::openOutbox(), QStringLiteral("Opening the offline queue"));
  };
  // Frames may be presented on the render thread.
  QObject::connect(window, &QQuickWindow::frameSwapped, waiting, begin, Qt::QueuedConnection);
  QTimer::singleShot(fallback, waiting, begin);
}

QCoro::Task<QQuickWindow*> main(QQmlApplicationEngine* engine, StartupEnvironment env) {
  // The window's documents compile on the engine's loader thread while start-up reads the
  // stores and the keychain, instead of after them.
  QmlDocumentPreloader preload(*engine);
  preload.add(app_entry::mainDocument());
  co_await app_init::init(std::move(env));
  ServiceRegistry& registry = ServiceRegistry::current();
  // Start-up has ended: the window may be shown from here on.
  // Parsing refuses an address that is not usable: no client is made then.
  if (const auto target = ErrorReportTarget::parse(sentryAddress())) {
    auto* reporting = new ErrorReportingClient(*target, engine);
    reporting->install(registry.get<Diagnostics>());
  }
  ERPApp& root = mountRoot();
  // The first page's documents too, now that the stored session has decided which it is.
  for (const QUrl& document : firstPageDocuments(*root.router())) preload.add(document);
  // While they compile, the UI thread loads the fonts and image formats that laying out the first
  // page would load (it would only wait otherwise).
  const std::function<bool()> compiling = [&preload] { return preload.isLoading(); };
  co_await first_frame_warm_up::runWhile(compiling);
  co_await preload.ready();
  co_return buildWindow(*engine, root);
}

}  // namespace app_main
