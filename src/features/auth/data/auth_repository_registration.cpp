#include "core/bootstrap/startup_registrations.h"
#include "core/registry/service_registry.h"
#include "features/auth/data/auth_repository_impl.h"

namespace {

// The sign-in repository, made on first use from the registry's ApiClient and caches.
const StartupRegistrar authRepository({10,
                                       QStringLiteral("AuthRepository"),
                                       [](ServiceRegistry& r, const StartupEnvironment&) {
                                         r.registerLazySingleton<AuthRepository>(
                                             [] { return createAuthRepositoryImpl(); });
                                       },
                                       {}});

}  // namespace
