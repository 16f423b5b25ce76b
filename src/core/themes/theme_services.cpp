/*
 * Registers the theme cubit and the theme controller as lazy singletons. The controller, when
 * first built, fetches the cubit, which in turn needs the preference cache.
 */
#include "core/themes/theme_services.h"

#include "core/preference/user_preference_cache.h"
#include "core/registry/service_registry.h"
#include "core/themes/app_theme_cubit.h"
#include "core/themes/theme_controller.h"

void registerThemeServices(ServiceRegistry& registry) {
  // The lambdas capture the registry by reference, so the registry must outlive every first use.
  registry.registerLazySingleton<AppThemeCubit>(
      [&registry] { return std::make_unique<AppThemeCubit>(registry.get<UserPreferenceCache>()); });
  registry.registerLazySingleton<ThemeController>([&registry] {
    auto controller = std::make_unique<ThemeController>(SystemBrightnessSource::createDefault());
    controller->follow(registry.get<AppThemeCubit>());
    return controller;
  });
}
