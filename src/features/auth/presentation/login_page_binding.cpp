#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"
#include "features/auth/domain/auth_repository.h"
#include "features/auth/presentation/login_page_controller.h"

namespace {

// The sign-in page: a new LoginPageController over the registry's sign-in repository and
// remembered login for each visit.
const PageBindingRegistration loginPage(
    QStringLiteral("login"), PageBinding{AppUrls::url(AppUrls::LoginPage),
                                         [](PageEntry&) -> std::unique_ptr<StateHolder> {
                                           // Said once: the next visit is quiet.
                                           return std::make_unique<LoginPageController>(
                                               locate<AuthRepository>(), &locate<UserLoginCache>(),
                                               locate<UserAuthCache>().takeSessionExpired());
                                         },
                                         {},
                                         {},
                                         {}});

}  // namespace
