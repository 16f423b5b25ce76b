#pragma once

#include <qcoro/qcorotask.h>

#include "core/bootstrap/startup_environment.h"

namespace app_init {

// The number of registry keys and the slots that _initTransport registers.
constexpr int kFirstTransportSlot = 8;
constexpr int kLastListedSlot = 31;

// Everything before the first screen, each step awaited: configuration, platform stores, caches
// with the stored session, HTTP client, service clients, every registry key in order, the outbox
// with its handlers and replayer, and the error placeholder. Throws what the first failing step
// throws; nothing after it runs.
QCoro::Task<void> init(StartupEnvironment env);

// The HTTP client and keys 8 to 31 in order, then the outbox (key 32): its pending count from the
// stored queue, the repositories that register outbox handlers made, and the replayer started on
// the connectivity state so that operations stored by an earlier run find their handlers.
QCoro::Task<void> _initTransport(StartupEnvironment env);

// From now on a page that fails to build prints its failure to the console (also in release
// builds), reports it, and is replaced by the error placeholder with the failure's text.
void _initErrorWidget();

}  // namespace app_init
