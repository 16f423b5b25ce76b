#pragma once

#include <qcoro/qcorotask.h>

#include "core/bootstrap/startup_environment.h"

// Registers the platform services: the preference store (ready at once), the secret store and
// the cameras (made on first use).
QCoro::Task<void> injectPlugins(StartupEnvironment env);

// The platform plug-ins' part of start-up. Screen orientation and the mobile set-up have no
// meaning for a desktop program and are not done.
QCoro::Task<void> initThirdPartyPlugins(StartupEnvironment env);
