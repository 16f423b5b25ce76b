#include "app_router/page_binding.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "features/loading/domain/loading_repository.h"
#include "features/loading/presentation/loading_cubit.h"

namespace {

std::unique_ptr<StateHolder> makeCubit(PageEntry&) {
  auto cubit = std::make_unique<LoadingCubit>(locate<LoadingRepository>());
  // A list created or changed on a page above reloads the list beneath, so going back shows
  // its new status.
  if (auto* changed = ServiceRegistry::current().find<ReturnRefreshNotifier>()) {
    LoadingCubit* target = cubit.get();
    QObject::connect(changed, &ReturnRefreshNotifier::valueChanged, target,
                     [target] { detached(target->refresh(), QStringLiteral("loading lists")); });
  }
  return cubit;
}

// The loading lists: one LoadingCubit for as long as the page is on the stack, loaded with no
// filter when it is made.
const PageBindingRegistration listPage(QStringLiteral("loading"),
                                       PageBinding{AppUrls::url(AppUrls::LoadingListPage),
                                                   makeCubit,
                                                   [](QObject& holder, PageEntry&) {
                                                     if (auto* cubit =
                                                             qobject_cast<LoadingCubit*>(&holder))
                                                       detached(cubit->load(),
                                                                QStringLiteral("loading lists"));
                                                   },
                                                   {},
                                                   {}});

// The creation and detail pages keep their state in controllers of their own.
const PageBindingRegistration createPage(
    QStringLiteral("loadingCreate"),
    PageBinding{AppUrls::url(AppUrls::LoadingCreatePage), {}, {}, {}, {}});
const PageBindingRegistration detailPage(
    QStringLiteral("loadingDetail"),
    PageBinding{AppUrls::url(AppUrls::LoadingDetailPage), {}, {}, {}, {}});

}  // namespace
