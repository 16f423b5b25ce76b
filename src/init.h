#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "core/bootstrap/startup_environment.h"
#include "core/bootstrap/startup_registration.h"

class ServiceRegistry;

namespace app_init {

// The application's registry keys in registration order (the platform stores, the caches and the
// HTTP client come before them, the outbox after them). A feature adds the line of its repository
// here.
QList<StartupRegistration> applicationKeys(const StartupEnvironment& env);

// Everything before the first screen, each step awaited: configuration, platform stores, caches
// with the stored session, HTTP client, every key of `keys` in order, the outbox with its
// handlers (its file not opened yet: `openOutbox`, after the first frame), and the error
// placeholder. Throws what the first failing step throws; nothing after it runs.
QCoro::Task<void> init(StartupEnvironment env);
QCoro::Task<void> init(StartupEnvironment env, QList<StartupRegistration> keys);

// The HTTP client and `keys` in order, then the outbox (registered, its file not opened yet), the
// repositories that register outbox handlers made, and the session manager.
QCoro::Task<void> _initTransport(QList<StartupRegistration> keys, QString outboxDatabasePath);

// The rest of start-up, once the first page is on screen: the outbox's file opened with its
// pending count from the stored queue, and the replayer started on the connectivity state, so
// that operations stored by an earlier run find their handlers (all registered by now). An
// operation queued before this is stored all the same (the file opens at its first use).
QCoro::Task<void> openOutbox();

// The session manager (a registry key): the renewal a stored session is due for starts now, and
// every call that would carry an expired token waits for it.
void _initSession(ServiceRegistry& registry);

// From now on a page that fails to build prints its failure to the console (also in release
// builds), reports it, and is replaced by the error placeholder with the failure's text.
void _initErrorWidget();

}  // namespace app_init
