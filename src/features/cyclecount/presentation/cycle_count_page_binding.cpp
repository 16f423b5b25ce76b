#include "app_router/page_binding.h"
#include "app_router/queue_watch.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/themes/theme_controller.h"
#include "features/cyclecount/data/cycle_count_repository_impl.h"
#include "features/cyclecount/domain/cycle_count_repository.h"
#include "features/cyclecount/presentation/cycle_count_page_controller.h"

namespace {

// The cycle-count page: a CycleCountPageController over a new CycleCountCubit on the registry's
// repository for each visit, its colours in the registry's theme; the page loads it when it is
// shown. It follows the counts that wait in the offline queue.
const PageBindingRegistration cycleCountPage(
    QStringLiteral("cycleCount"),
    PageBinding{AppUrls::url(AppUrls::CycleCountPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  ServiceRegistry& registry = ServiceRegistry::current();
                  auto controller = std::make_unique<CycleCountPageController>(
                      std::make_unique<CycleCountCubit>(
                          registry.get<CycleCountRepository>(),
                          RequestGenerations::sessionOf(&registry.get<UserAuthCache>())),
                      registry.find<ThemeController>());
                  followQueue(*controller, {CycleCountRepositoryImpl::kSubmit});
                  return controller;
                },
                {},
                {},
                {}});

}  // namespace
