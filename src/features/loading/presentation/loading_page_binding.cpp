#include "app_router/page_binding.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "core/themes/theme_controller.h"
#include "core/widgets/app_window.h"
#include "features/loading/domain/loading_repository.h"
#include "features/loading/presentation/loading_create_controller.h"
#include "features/loading/presentation/loading_cubit.h"
#include "features/loading/presentation/loading_detail_controller.h"
#include "features/loading/presentation/loading_list_controller.h"

namespace {

// The creation and detail pages' collaborators: the registry's repository, list notifier and
// theme, the window's questions.
LoadingPageParts pageParts() {
  ServiceRegistry& registry = ServiceRegistry::current();
  LoadingPageParts parts;
  parts.repository = &registry.get<LoadingRepository>();
  if (AppWindow* window = registry.find<AppWindow>()) parts.ui = window->uiSteps();
  parts.listChanged = registry.find<ReturnRefreshNotifier>();
  parts.theme = registry.find<ThemeController>();
  return parts;
}

std::unique_ptr<StateHolder> makeListPage(PageEntry&) {
  auto cubit = std::make_unique<LoadingCubit>(locate<LoadingRepository>());
  // A list created or changed on a page above reloads the list beneath, so going back shows
  // its new status.
  if (auto* changed = ServiceRegistry::current().find<ReturnRefreshNotifier>()) {
    LoadingCubit* target = cubit.get();
    changed->reloadWhileOpen(
        *target, [target] { detached(target->refresh(), QStringLiteral("loading lists")); });
  }
  return std::make_unique<LoadingListController>(
      std::move(cubit), ServiceRegistry::current().find<ThemeController>());
}

// The loading lists: one LoadingListController over a LoadingCubit for as long as the page is
// on the stack, loaded with no filter when it is made.
const PageBindingRegistration listPage(
    QStringLiteral("loading"),
    PageBinding{AppUrls::url(AppUrls::LoadingListPage),
                makeListPage,
                [](QObject& holder, PageEntry&) {
                  if (auto* page = qobject_cast<LoadingListController*>(&holder))
                    detached(page->cubit()->load(), QStringLiteral("loading lists"));
                },
                {},
                {}});

// The creation page: a LoadingCreateController per visit.
const PageBindingRegistration createPage(QStringLiteral("loadingCreate"),
                                         PageBinding{
                                             AppUrls::url(AppUrls::LoadingCreatePage),
                                             [](PageEntry&) -> std::unique_ptr<StateHolder> {
                                               return std::make_unique<LoadingCreateController>(
                                                   pageParts());
                                             },
                                             {},
                                             {},
                                             {}});
// The detail page: a LoadingDetailController per visit; the page opens the list its location
// names.
const PageBindingRegistration detailPage(QStringLiteral("loadingDetail"),
                                         PageBinding{
                                             AppUrls::url(AppUrls::LoadingDetailPage),
                                             [](PageEntry&) -> std::unique_ptr<StateHolder> {
                                               return std::make_unique<LoadingDetailController>(
                                                   pageParts());
                                             },
                                             {},
                                             {},
                                             {}});

}  // namespace
