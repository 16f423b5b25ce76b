#include "init.h"

#include <cstdio>

#include "api/app/service/v1/api_client.h"
#include "core/bootstrap/error_placeholder.h"
#include "core/bootstrap/error_reporting_client.h"
#include "core/bootstrap/startup_registrations.h"
#include "core/config/environments.h"
#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/outbox/outbox_setup.h"
#include "core/product/product_name_resolver.h"
#include "core/registry/service_registry.h"
#include "core/repositories/init.h"
#include "core/repositories/user_auth_cache.h"
#include "core/sse/sse_client.h"
#include "core/transport/http/global_error_notifier.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "core/transport/init.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/domain/auth_repository.h"
#include "init_thirdparty_plugins.h"

namespace {

const StartupRegistrar apiClient({8,
                                  QStringLiteral("ApiClient"),
                                  [](ServiceRegistry& r, const StartupEnvironment&) {
                                    // The service clients' transport lives with the registry's
                                    // entry, so it outlasts the ApiClient that uses it.
                                    auto transport =
                                        std::make_shared<std::unique_ptr<HttpClientTransport>>();
                                    r.registerLazySingleton<ApiClient>([transport] {
                                      *transport = std::make_unique<HttpClientTransport>(
                                          locate<HttpClient>(),
                                          Logger(QStringLiteral("HttpClientTransport")));
                                      return std::make_unique<ApiClient>(**transport);
                                    });
                                  },
                                  {}});

const StartupRegistrar globalErrorNotifier({9,
                                            QStringLiteral("GlobalErrorNotifier"),
                                            [](ServiceRegistry& r, const StartupEnvironment&) {
                                              r.registerLazySingleton<GlobalErrorNotifier>([] {
                                                return std::make_unique<GlobalErrorNotifier>();
                                              });
                                            },
                                            {}});

const StartupRegistrar authRepository({10,
                                       QStringLiteral("AuthRepository"),
                                       [](ServiceRegistry& r, const StartupEnvironment&) {
                                         r.registerLazySingleton<AuthRepository>(
                                             [] { return createAuthRepositoryImpl(); });
                                       },
                                       {}});

const StartupRegistrar liveEvents({28,
                                   QStringLiteral("SseClient"),
                                   [](ServiceRegistry& r, const StartupEnvironment&) {
                                     r.registerLazySingleton<SseClient>([] {
                                       return std::make_unique<SseClient>(&locate<UserAuthCache>());
                                     });
                                   },
                                   {}});

const StartupRegistrar productNames({29,
                                     QStringLiteral("ProductNameResolver"),
                                     [](ServiceRegistry& r, const StartupEnvironment&) {
                                       r.registerLazySingleton<ProductNameResolver>(
                                           [] { return createProductNameResolver(); });
                                     },
                                     {}});

const StartupRegistrar returnRefresh({30,
                                      QStringLiteral("ReturnRefreshNotifier"),
                                      [](ServiceRegistry& r, const StartupEnvironment&) {
                                        r.registerLazySingleton<ReturnRefreshNotifier>([] {
                                          return std::make_unique<ReturnRefreshNotifier>(0);
                                        });
                                      },
                                      {}});

const StartupRegistrar connectivity({31,
                                     QStringLiteral("ConnectivityBloc"),
                                     [](ServiceRegistry& r, const StartupEnvironment& env) {
                                       auto makeMonitor = env.makeConnectivityMonitor;
                                       r.registerLazySingleton<ConnectivityBloc>([makeMonitor] {
                                         return std::make_unique<ConnectivityBloc>(
                                             makeMonitor ? makeMonitor() : nullptr);
                                       });
                                     },
                                     {}});

}  // namespace

namespace app_init {

QCoro::Task<void> init(StartupEnvironment env) {
  Environments::initFrom(env.assetDir);
  co_await initThirdPartyPlugins(env);
  co_await repositories::init(env);
  co_await _initTransport(env);
  _initErrorWidget();
}

QCoro::Task<void> _initTransport(StartupEnvironment env) {
  ServiceRegistry& registry = ServiceRegistry::current();
  transport::init();
  const auto listed =
      StartupRegistrations::application().inSlots(kFirstTransportSlot, kLastListedSlot);
  for (const StartupRegistration& r : listed) r.registerKey(registry, env);
  // Key 32: the outbox, with its pending count from the stored queue, before the repositories
  // below register their handlers on it.
  // Named, not a braced temporary: GCC 12 destroys such a temporary twice inside co_await.
  OutboxOptions outboxOptions;
  outboxOptions.databasePath = env.outboxDatabasePath;
  co_await initOutbox(registry, std::move(outboxOptions));
  for (const StartupRegistration& r : listed)
    if (r.makeForOutbox) r.makeForOutbox(registry);
  // Those repositories make the service clients and the HTTP client, so the server address and
  // time-outs are read (and a fault in them found) here, before the first screen, whichever of
  // them exist.
  registry.get<ApiClient>();
  // Every handler is in place: operations stored by an earlier run find theirs at the first drain.
  startOutboxReplayer(registry);
}

void _initErrorWidget() {
  ErrorPlaceholder::install([](const QString& details) {
    // A plain print: it stays in release builds, where the logger writes nothing.
    std::fprintf(stderr, "%s\n", details.toLocal8Bit().constData());
    std::fflush(stderr);
    ErrorReportingClient::reportPageFailure(details);
    return details;
  });
}

}  // namespace app_init
