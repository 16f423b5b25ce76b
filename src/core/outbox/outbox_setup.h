#pragma once

#include <qcoro/qcorotask.h>

#include "core/outbox/outbox_service.h"

class OutboxReplayer;
class ServiceRegistry;

// The offline queue's part of start-up, in two steps around the offline-capable repositories:
//
//   co_await initOutbox(registry);      // the one OutboxService, registered, pending count set
//   registry.get<WmsRepository>(); ...  // their factories register the outbox handlers
//   startOutboxReplayer(registry);      // first drain now, then paced, on connectivity, sign-in
//                                       // and the HTTP client's answers
//
// The service follows the registry's UserAuthCache for who is signed in (its pending count too)
// and moves an earlier version's queue out of the registry's PreferenceStore.
QCoro::Task<OutboxService*> initOutbox(ServiceRegistry& registry, OutboxOptions options = {});

// The first half of initOutbox: the one OutboxService, registered, its file not opened yet (it
// opens at its first use, or at `OutboxService::init`, which sets the pending count). Start-up
// opens it after the first frame.
OutboxService& registerOutbox(ServiceRegistry& registry, OutboxOptions options = {});

// Starts the one replayer (owned by the outbox) on the registry's ConnectivityBloc, made here if
// nobody looked it up yet, on sign-ins of the registry's UserAuthCache and, when the registry
// has one, on the answers of its HttpClient.
OutboxReplayer& startOutboxReplayer(ServiceRegistry& registry);
