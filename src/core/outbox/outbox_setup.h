#pragma once

#include <qcoro/qcorotask.h>

#include "core/outbox/outbox_service.h"

class OutboxReplayer;
class ServiceRegistry;

// The offline queue's part of start-up, in two steps around the offline-capable repositories:
//
//   co_await initOutbox(registry);      // the one OutboxService, registered, pending count set
//   registry.get<WmsRepository>(); ...  // their factories register the outbox handlers
//   startOutboxReplayer(registry);      // first drain now, then on connectivity and sign-in
//
// The service follows the registry's UserAuthCache for who is signed in (its pending count too)
// and moves an earlier version's queue out of the registry's PreferenceStore.
QCoro::Task<OutboxService*> initOutbox(ServiceRegistry& registry, OutboxOptions options = {});

// Starts the one replayer (owned by the outbox) on the registry's ConnectivityBloc, made here if
// nobody looked it up yet, and on sign-ins of the registry's UserAuthCache.
OutboxReplayer& startOutboxReplayer(ServiceRegistry& registry);
