#include "init_thirdparty_plugins.h"

#include "core/camera/qt_camera_facility.h"
#include "core/preference/preference_store.h"
#include "core/preference/secret_store.h"
#include "core/registry/service_registry.h"

QCoro::Task<void> injectPlugins(StartupEnvironment env) {
  ServiceRegistry& registry = ServiceRegistry::current();
  registry.registerSingleton<PreferenceStore>(env.makePreferenceStore());
  registry.registerLazySingleton<SecretStore>(env.makeSecretStore);
  registry.registerLazySingleton<CameraFacility>(
      [] { return std::make_unique<QtCameraFacility>(); });
  co_return;
}

QCoro::Task<void> initThirdPartyPlugins(StartupEnvironment env) {
  co_await injectPlugins(std::move(env));
}
