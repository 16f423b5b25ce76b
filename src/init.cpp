#include "init.h"

#include "api/app/service/v1/api_client.h"
#include "core/config/environments.h"
#include "core/connectivity/connectivity_bloc.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/outbox/outbox_setup.h"
#include "core/product/product_name_resolver.h"
#include "core/registry/service_registry.h"
#include "core/repositories/init.h"
#include "core/repositories/user_auth_cache.h"
#include "core/session/session_manager.h"
#include "core/sse/sse_client.h"
#include "core/transport/http/global_error_notifier.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "core/transport/init.h"
#include "core/utilities/diagnostics.h"
#include "features/approval/data/approval_repository_impl.h"
#include "features/approval/domain/approval_repository.h"
#include "features/asn/data/asn_repository_impl.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/data/auth_session_renewal.h"
#include "features/auth/domain/auth_repository.h"
#include "features/consumable/data/consumable_repository_impl.h"
#include "features/cyclecount/data/cycle_count_repository_impl.h"
#include "features/dashboard/data/dashboard_repository_impl.h"
#include "features/dict/data/dict_repository_impl.h"
#include "features/dict/domain/dict_repository.h"
#include "features/loading/data/loading_repository_impl.h"
#include "features/mfa/data/mfa_repository_impl.h"
#include "features/notifications/data/inbox_repository_impl.h"
#include "features/notifications/presentation/inbox_cubit.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/profile/data/profile_repository_impl.h"
#include "features/rma/data/rma_repository_impl.h"
#include "features/serial/data/serial_repository_impl.h"
#include "features/tasks/data/task_repository_impl.h"
#include "features/wave/data/wave_repository_impl.h"
#include "features/wms/data/wms_repository_impl.h"
#include "init_thirdparty_plugins.h"

namespace {

// The service clients over the registry's HTTP client. Their transport is kept by the factory,
// which the registry's entry keeps, so it outlasts the ApiClient that uses it.
std::function<std::unique_ptr<ApiClient>(ServiceRegistry&)> apiClientOverHttp() {
  auto transport = std::make_shared<std::unique_ptr<HttpClientTransport>>();
  return [transport](ServiceRegistry& registry) {
    *transport = std::make_unique<HttpClientTransport>(
        registry.get<HttpClient>(), Logger(QStringLiteral("HttpClientTransport")));
    return std::make_unique<ApiClient>(**transport);
  };
}

template <class T>
std::unique_ptr<T> makeNew(ServiceRegistry&) {
  return std::make_unique<T>();
}

}  // namespace

namespace app_init {

QList<StartupRegistration> applicationKeys(const StartupEnvironment& env) {
  auto makeMonitor = env.makeConnectivityMonitor;
  return {
      lazyKey<ApiClient>(apiClientOverHttp()),
      lazyKey<GlobalErrorNotifier>(makeNew<GlobalErrorNotifier>),
      lazyKey<AuthRepository>(createAuthRepositoryImpl),
      // The feature repositories and the inbox state, each at its place in registration order; a
      // repository that registers outbox handlers is an outboxKey.
      lazyKey<DashboardRepository>(createDashboardRepositoryImpl),
      lazyKey<DictRepository>(createDictRepositoryImpl),
      outboxKey<WmsRepository>(createWmsRepositoryImpl),
      lazyKey<ApprovalRepository>(createApprovalRepositoryImpl),
      outboxKey<OutboundRepository>(createOutboundRepositoryImpl),
      lazyKey<ProfileRepository>(createProfileRepository),
      lazyKey<InboxRepository>(createInboxRepositoryImpl),
      lazyKey<InboxCubit>(createInboxCubit),
      outboxKey<WaveRepository>(createWaveRepositoryImpl),
      lazyKey<TaskRepository>(createTaskRepositoryImpl),
      lazyKey<RmaRepository>(createRmaRepositoryImpl),
      outboxKey<CycleCountRepository>(createCycleCountRepositoryImpl),
      lazyKey<LoadingRepository>(createLoadingRepositoryImpl),
      lazyKey<ConsumableRepository>(createConsumableRepositoryImpl),
      lazyKey<SerialRepository>(createSerialRepositoryImpl),
      outboxKey<AsnRepository>(createAsnRepositoryImpl),
      lazyKey<MfaRepository>(createMfaRepositoryImpl),
      lazyKey<SseClient>(
          [](ServiceRegistry& r) { return std::make_unique<SseClient>(&r.get<UserAuthCache>()); }),
      lazyKey<ProductNameResolver>(createProductNameResolver),
      lazyKey<ReturnRefreshNotifier>(
          [](ServiceRegistry&) { return std::make_unique<ReturnRefreshNotifier>(0); }),
      lazyKey<ConnectivityBloc>([makeMonitor](ServiceRegistry&) {
        return std::make_unique<ConnectivityBloc>(makeMonitor ? makeMonitor() : nullptr);
      }),
  };
}

QCoro::Task<void> init(StartupEnvironment env) {
  QList<StartupRegistration> keys = applicationKeys(env);
  co_await init(std::move(env), std::move(keys));
}

QCoro::Task<void> init(StartupEnvironment env, QList<StartupRegistration> keys) {
  Environments::initFrom(env.assetDir);
  co_await initThirdPartyPlugins(env);
  co_await repositories::init(env);
  co_await _initTransport(std::move(keys), env.outboxDatabasePath);
  _initErrorWidget();
}

QCoro::Task<void> _initTransport(QList<StartupRegistration> keys, QString outboxDatabasePath) {
  ServiceRegistry& registry = ServiceRegistry::current();
  transport::init();
  for (const StartupRegistration& key : keys) key.registerKey(registry);
  // The outbox, before the repositories below register their handlers on it. Its file is
  // opened after the first frame (openOutbox).
  OutboxOptions outboxOptions;
  outboxOptions.databasePath = outboxDatabasePath;
  registerOutbox(registry, std::move(outboxOptions));
  for (const StartupRegistration& key : keys)
    if (key.makeForOutbox) key.makeForOutbox(registry);
  // Those repositories make the service clients and the HTTP client, so the server address and
  // time-outs are read (and a fault in them found) here, before the first screen, whichever of
  // them exist.
  registry.get<ApiClient>();
  // The session's due renewal starts before anything calls out: the first drain, the event stream
  // and the first page find it running and wait for it instead of sending an expired token.
  _initSession(registry);
  co_return;
}

QCoro::Task<void> openOutbox() {
  ServiceRegistry& registry = ServiceRegistry::current();
  co_await registry.get<OutboxService>().init();
  // Every handler is in place: operations stored by an earlier run find theirs at the first drain.
  startOutboxReplayer(registry);
}

void _initSession(ServiceRegistry& registry) {
  // A renewal that failed for want of the network is tried again as soon as it returns.
  auto manager = std::make_unique<SessionManager>(
      registry.get<UserAuthCache>(), authSessionRenewal(registry.get<AuthRepository>()),
      &registry.get<ConnectivityBloc>());
  SessionManager& started = *manager;
  registry.registerSingleton(std::move(manager));
  started.start();
}

void _initErrorWidget() {
  // The error placeholder hands pages that fail to build to the diagnostics, which write and
  // report them.
  ServiceRegistry::current().registerSingleton(std::make_unique<Diagnostics>());
}

}  // namespace app_init
