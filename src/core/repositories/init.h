#pragma once

#include <qcoro/qcorotask.h>

#include "core/bootstrap/startup_environment.h"

namespace repositories {
// Registers the session, login and preference caches and the language list, then restores the
// stored session and preferences (this makes the two caches).
QCoro::Task<void> init(StartupEnvironment env);
}  // namespace repositories
