#include "app_router/page_binding.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/cyclecount/domain/cycle_count_repository.h"
#include "features/cyclecount/presentation/cycle_count_page_controller.h"

namespace {

// The cycle-count page: a CycleCountPageController over a new CycleCountCubit on the registry's
// repository for each visit; the page loads it when it is shown.
const PageBindingRegistration cycleCountPage(
    QStringLiteral("cycleCount"),
    PageBinding{AppUrls::url(AppUrls::CycleCountPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  return std::make_unique<CycleCountPageController>(
                      std::make_unique<CycleCountCubit>(
                          locate<CycleCountRepository>(),
                          RequestGenerations::sessionOf(&locate<UserAuthCache>())));
                },
                {},
                {},
                {}});

}  // namespace
