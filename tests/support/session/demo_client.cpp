/*
 * Builds a signed-out test client. It starts an in-process demo server and points the
 * configuration at it, or at the external server set by useServerAt. It then fills a scoped test
 * registry with the caches, the HTTP client, a counting transport and the API client. On teardown
 * it waits for the secret store to go quiet before dropping the registry, transport and server.
 */
#include "support/session/demo_client.h"

#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "core/config/environments.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"
#include "core/transport/http/http_client.h"
#include "core/transport/http/http_client_transport.h"
#include "features/auth/data/auth_repository_impl.h"
#include "support/session/await_task.h"
#include "support/session/counting_transport.h"

const QByteArray DemoClient::kAesKey = "TarvoltDemoKey16";

namespace {
// A function-local static, so the setting outlives any one client and applies to every client
// constructed afterwards.
QString& externalServer() {
  static QString url;
  return url;
}
}  // namespace

void DemoClient::useServerAt(const QString& baseUrl) {
  externalServer() = baseUrl;
}

DemoClient::DemoClient() {
  FakeWmsServer::Options options;
  options.aesKey = kAesKey;
  server_ = std::make_unique<FakeWmsServer>(options);
  const QString external = externalServer();
  Environments::setValuesForTesting(
      {{"API_BASE_URL", external.isEmpty() ? server_->baseUrl() : external},
       {"SSE_URL", external.isEmpty() ? server_->eventUrl() : external + "/app/v1/events"},
       {"AES_KEY", QString::fromLatin1(kAesKey)},
       {"SENTRY_DSN", ""},
       {"CONNECTION_TIMEOUT", "5"},
       {"RECEIVE_TIMEOUT", "10"}});
  registry_ = std::make_unique<ScopedTestRegistry>();
  ServiceRegistry& r = registry();
  auto logins = std::make_unique<UserLoginCache>(prefs, secrets);
  auto cache = std::make_unique<UserAuthCache>(prefs, secrets, logins.get());
  tokens_ = cache.get();
  r.registerSingleton(std::move(logins));
  r.registerSingleton(std::move(cache));
  // Runs the cache's init to its end here through a local event loop, because the in-memory secret
  // store answers only on a later turn.
  awaitTask(tokens_->init());
  r.registerSingleton(createHttpClient(r));
  transport_ = std::make_unique<CountingTransport>(
      std::make_unique<HttpClientTransport>(r.get<HttpClient>()));
  r.registerSingleton(std::make_unique<ApiClient>(*transport_));
  r.registerLazySingleton<AuthRepository>([&r] { return createAuthRepositoryImpl(r); });
}

DemoClient::~DemoClient() {
  // Waits up to kWaitMs for secret-store operations still under way. On timeout it only warns and
  // goes on tearing down.
  if (!QTest::qWaitFor([this] { return secrets.idle(); }, kWaitMs))
    qWarning("DemoClient: the secret store was still busy when the fixture went away");
  registry_.reset();
  transport_.reset();
  server_.reset();
}

int DemoClient::callsInFlight() const {
  return transport_->callsInFlight();
}

ApiClient& DemoClient::api() {
  return registry().get<ApiClient>();
}
