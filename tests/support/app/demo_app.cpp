/*
 * Builds the root application object for a demo client. It fills the client's registry with a
 * preference cache over the client's stored preferences and with the theme services. It then gives
 * the root object callbacks that make the router, start the theme, read the chosen locale and
 * report locale changes, each of which looks up its service when called.
 */
#include "support/app/demo_app.h"

#include "app/erp_app.h"
#include "app_router/create_app_router.h"
#include "core/preference/user_preference_cache.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/app_theme_cubit.h"
#include "core/themes/theme_controller.h"
#include "core/themes/theme_services.h"
#include "support/session/demo_client.h"

ERPApp& registerDemoApp(DemoClient& client) {
  ServiceRegistry& r = client.registry();
  auto preferences = std::make_unique<UserPreferenceCache>(client.prefs);
  preferences->init();
  r.registerSingleton(std::move(preferences));
  registerThemeServices(r);
  ERPApp::Parts parts;
  // Each callback holds a reference to the registry, so the client has to live as long as the root
  // object may call them.
  parts.makeRouter = [&r](QObject* parent) {
    return createAppRouter(r.get<UserAuthCache>(), parent);
  };
  parts.startTheme = [&r] {
    r.get<AppThemeCubit>().init();
    r.get<ThemeController>();
  };
  parts.chosenLocale = [&r] { return r.get<AppThemeCubit>().currentLocale().toQLocale(); };
  parts.onLocaleChoiceChanged = [&r](QObject* receiver, std::function<void()> changed) {
    QObject::connect(&r.get<AppThemeCubit>(), &AppThemeCubit::stateChanged, receiver,
                     std::move(changed));
  };
  ERPApp& app = ERPApp::registerIn(r, std::make_unique<ERPApp>(std::move(parts)));
  return app;
}
