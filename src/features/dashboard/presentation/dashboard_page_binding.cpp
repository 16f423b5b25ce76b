#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/dashboard/domain/dashboard_repository.h"
#include "features/dashboard/presentation/dashboard_cubit.h"

namespace {

// The dashboard at "/": a new DashboardCubit over the registry's repository for each visit,
// loading at once; the page loads again only on refresh and retry.
const PageBindingRegistration homePage(
    QStringLiteral("home"),
    PageBinding{AppUrls::url(AppUrls::DashboardPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  ServiceRegistry& registry = ServiceRegistry::current();
                  // A registry without the repository (a test of the shell alone) gets the
                  // page without data.
                  auto* repository = registry.find<DashboardRepository>();
                  if (!repository) return nullptr;
                  return std::make_unique<DashboardCubit>(
                      *repository, RequestGenerations::sessionOf(registry.find<UserAuthCache>()));
                },
                [](QObject& holder, PageEntry&) {
                  if (auto* cubit = qobject_cast<DashboardCubit*>(&holder)) cubit->reload();
                },
                {},
                {}});

}  // namespace
