#include "init_thirdparty_plugins.h"

#include "core/camera/loaded_camera_facility.h"
#include "core/preference/preference_store.h"
#include "core/preference/secret_store.h"
#include "core/registry/service_registry.h"

QCoro::Task<void> injectPlugins(StartupEnvironment env) {
  ServiceRegistry& registry = ServiceRegistry::current();
  registry.registerSingleton<PreferenceStore>(env.makePreferenceStore());
  registry.registerLazySingleton<SecretStore>(env.makeSecretStore);
  // The camera plug-in is loaded when a camera is first asked for, not here.
  registry.registerLazySingleton<CameraFacility>(
      [] { return std::make_unique<LoadedCameraFacility>(); });
  co_return;
}

QCoro::Task<void> initThirdPartyPlugins(StartupEnvironment env) {
  co_await injectPlugins(std::move(env));
}
