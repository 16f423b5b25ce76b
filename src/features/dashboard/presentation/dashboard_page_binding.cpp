#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/dashboard/domain/dashboard_repository.h"
#include "features/dashboard/presentation/dashboard_cubit.h"
#include "features/dashboard/presentation/dashboard_page_controller.h"
#include "features/notifications/domain/inbox_badge.h"

namespace {

// The dashboard at "/": a DashboardPageController over a new DashboardCubit on the registry's
// repository for each visit, loading at once (the page loads again only on refresh and retry),
// its bell counting the application-wide inbox's unread notifications.
const PageBindingRegistration homePage(
    QStringLiteral("home"),
    PageBinding{AppUrls::url(AppUrls::DashboardPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  ServiceRegistry& registry = ServiceRegistry::current();
                  // A registry without the repository (a test of the shell alone) gets the
                  // page without data.
                  std::unique_ptr<DashboardCubit> cubit;
                  if (auto* repository = registry.find<DashboardRepository>())
                    cubit = std::make_unique<DashboardCubit>(
                        *repository, RequestGenerations::sessionOf(registry.find<UserAuthCache>()));
                  return std::make_unique<DashboardPageController>(std::move(cubit),
                                                                   inboxBadgeSource(registry));
                },
                [](QObject& holder, PageEntry&) {
                  auto* page = qobject_cast<DashboardPageController*>(&holder);
                  if (page && page->cubit()) page->cubit()->reload();
                },
                {},
                {}});

}  // namespace
