/*
 * Registers the profile page under the key "profile". Each visit builds a ProfilePageController
 * from services taken from the registry and then starts it, which reads the version and loads the
 * profile.
 */
#include "app_router/app_router.h"
#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "core/camera/camera_facility.h"
#include "core/config/app_version.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_login_cache.h"
#include "core/themes/app_theme_cubit.h"
#include "core/widgets/app_window.h"
#include "core/widgets/scan/camera_capture_page.h"
#include "core/widgets/ui_steps.h"
#include "features/auth/domain/auth_repository.h"
#include "features/profile/domain/profile_repository.h"
#include "features/profile/presentation/profile_page_controller.h"

namespace {

std::unique_ptr<StateHolder> makeController(PageEntry& entry) {
  ServiceRegistry& registry = ServiceRegistry::current();
  // The two repositories come by reference from get; the other services come from find as pointers
  // that may be null, and the window's steps are null when there is no window.
  AppWindow* app = registry.find<AppWindow>();
  // The router is held weakly: if it has gone when a capture is asked for, the capture gives no
  // picture.
  QPointer<AppRouter> router = entry.router();
  ProfilePageController::Parts parts{
      registry.get<ProfileRepository>(),
      registry.get<AuthRepository>(),
      registry.find<UserLoginCache>(),
      registry.find<AppThemeCubit>(),
      app ? app->uiSteps() : nullptr,
      registry.find<CameraFacility>(),
      [router](CameraDescription camera) -> QCoro::Task<std::optional<QString>> {
        if (!router) co_return std::nullopt;
        co_return co_await camera_capture_page::open(*router, std::move(camera));
      },
      &app_version::versionText,
      {}};
  return std::make_unique<ProfilePageController>(std::move(parts));
}

// The profile page: a controller over the registry's repositories, theme state, camera and
// window for each visit, loading at once.
const PageBindingRegistration profilePage(QStringLiteral("profile"),
                                          PageBinding{
                                              AppUrls::url(AppUrls::ProfilePage),
                                              makeController,
                                              [](QObject& holder, PageEntry&) {
                                                // The holder is the object makeController built, so
                                                // this cast matches its type.
                                                static_cast<ProfilePageController&>(holder).start();
                                              },
                                              {},
                                              {}});

}  // namespace
