/*
 * Registers four lazy factories in the current registry, then makes and initialises the session
 * and preference caches. Registration order is free because no factory runs until a lookup, and
 * each lambda keeps a reference to the registry that was current at this call.
 */
#include "core/repositories/init.h"

#include "core/preference/language_list_repository.h"
#include "core/preference/preference_store.h"
#include "core/preference/secret_store.h"
#include "core/preference/user_preference_cache.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"

namespace repositories {

QCoro::Task<void> init(StartupEnvironment) {
  ServiceRegistry& registry = ServiceRegistry::current();
  registry.registerLazySingleton<UserAuthCache>([&registry] {
    return std::make_unique<UserAuthCache>(registry.get<PreferenceStore>(),
                                           registry.get<SecretStore>(),
                                           &registry.get<UserLoginCache>());
  });
  registry.registerLazySingleton<UserLoginCache>([&registry] {
    return std::make_unique<UserLoginCache>(registry.get<PreferenceStore>(),
                                            registry.get<SecretStore>());
  });
  registry.registerLazySingleton<UserPreferenceCache>([&registry] {
    return std::make_unique<UserPreferenceCache>(registry.get<PreferenceStore>());
  });
  // Registered with the others; nothing looks it up.
  registry.registerLazySingleton<LanguageListRepository>(
      [] { return std::make_unique<LanguageListRepository>(); });

  // This lookup also makes UserLoginCache and needs PreferenceStore and SecretStore already
  // registered, else RegistryError is thrown; the session is restored before the preferences.
  co_await registry.get<UserAuthCache>().init();
  registry.get<UserPreferenceCache>().init();
}

}  // namespace repositories
