#include "app_router/page_binding.h"
#include "app_router/queue_watch.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/asn/domain/asn_repository.h"
#include "features/dashboard/domain/dashboard_repository.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/wms/data/wms_repository_impl.h"
#include "features/wms/domain/wms_repository.h"
#include "features/wms/presentation/wms_page_controller.h"

namespace {

// The inventory workbench at "/wms": a WmsPageController over a new WmsCubit
// for each visit, loaded (warehouses and key figures) at once. It follows the
// stocktakes and transfers that wait in the offline queue.
const PageBindingRegistration wmsPage(
    QStringLiteral("wms"),
    PageBinding{
        AppUrls::url(AppUrls::WmsPage),
        [](PageEntry&) -> std::unique_ptr<StateHolder> {
          auto controller = std::make_unique<WmsPageController>(
              std::make_unique<WmsCubit>(locate<WmsRepository>(),
                                         RequestGenerations::sessionOf(&locate<UserAuthCache>())),
              locate<DashboardRepository>(), locate<AsnRepository>(), locate<OutboundRepository>(),
              &WmsRepositoryImpl::readWaiting);
          followQueue(*controller, {WmsRepositoryImpl::kStocktake, WmsRepositoryImpl::kTransfer});
          return controller;
        },
        [](QObject& holder, PageEntry&) {
          if (auto* page = qobject_cast<WmsPageController*>(&holder)) page->load();
        },
        {},
        {}});

}  // namespace
