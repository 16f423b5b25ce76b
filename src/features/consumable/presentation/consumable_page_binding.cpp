#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/consumable/domain/consumable_repository.h"
#include "features/consumable/presentation/consumable_page_controller.h"

namespace {

// The consumables page: a ConsumablePageController over the registry's repository for each
// visit; the page loads it when it is shown.
const PageBindingRegistration consumablePage(
    QStringLiteral("consumable"),
    PageBinding{
        AppUrls::url(AppUrls::ConsumablePage),
        [](PageEntry&) -> std::unique_ptr<StateHolder> {
          return std::make_unique<ConsumablePageController>(
              locate<ConsumableRepository>(),
              RequestGenerations::sessionOf(ServiceRegistry::current().find<UserAuthCache>()));
        },
        {},
        {},
        {}});

}  // namespace
