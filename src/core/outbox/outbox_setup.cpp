/*
 * Wires the offline queue into the service registry. registerOutbox builds the OutboxService with
 * a reader of the current session and hands it to the registry, and initOutbox also awaits its
 * init. startOutboxReplayer looks that service up, so it needs registration first, and ties a
 * replayer to sign-ins, HTTP answers and connectivity.
 */
#include "core/outbox/outbox_setup.h"

#include "core/connectivity/connectivity_bloc.h"
#include "core/outbox/online_flags.h"
#include "core/outbox/outbox_replayer.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/http_client.h"

QCoro::Task<OutboxService*> initOutbox(ServiceRegistry& registry, OutboxOptions options) {
  OutboxService* outbox = &registerOutbox(registry, std::move(options));
  co_await outbox->init();
  co_return outbox;
}

OutboxService& registerOutbox(ServiceRegistry& registry, OutboxOptions options) {
  // The registry is captured by reference, so it must outlive every call of this reader.
  auto owned = std::make_unique<OutboxService>(std::move(options), [&registry] {
    // Read at each use: the signed-in user changes while the queue lives.
    const UserAuthCache& auth = registry.get<UserAuthCache>();
    return OutboxSession{auth.loginState(), auth.userId()};
  });
  // Taken before ownership moves to the registry, so the pointer still serves as connect receiver
  // and return value.
  OutboxService* outbox = owned.get();
  QObject::connect(&registry.get<UserAuthCache>(), &UserAuthCache::loginStateChanged, outbox,
                   &OutboxService::sessionChanged);
  registry.registerSingleton<OutboxService>(std::move(owned));
  return *outbox;
}

OutboxReplayer& startOutboxReplayer(ServiceRegistry& registry) {
  OutboxService& outbox = registry.get<OutboxService>();
  // The outbox is passed as its parent, and it is paced by the outbox's retryPace.
  auto* replayer = new OutboxReplayer(outbox, outbox.retryPace(), &outbox);
  QObject::connect(&registry.get<UserAuthCache>(), &UserAuthCache::loginStateChanged, replayer,
                   [replayer](bool signedIn) {
                     // Only a sign-in prompts a replay; a sign-out is ignored.
                     if (signedIn) replayer->signedIn();
                   });
  // Any other call that succeeds shows that the server is back.
  if (HttpClient* client = registry.find<HttpClient>())
    QObject::connect(client, &HttpClient::answered, replayer, &OutboxReplayer::serverAnswered);
  replayer->start(OnlineFlags::fromConnectivity(&registry.get<ConnectivityBloc>(), replayer));
  return *replayer;
}
