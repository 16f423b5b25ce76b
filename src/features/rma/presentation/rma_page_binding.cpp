#include <QPointer>

#include "app_router/app_router.h"
#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "core/async/detached.h"
#include "core/navigation/app_urls.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/rma/domain/rma_repository.h"
#include "features/rma/presentation/rma_detail_controller.h"
#include "features/rma/presentation/rma_list_controller.h"

namespace {

const QString kDetailLocation = QStringLiteral("/wms/rma/detail");

std::unique_ptr<RmaCubit> makeCubit() {
  return std::make_unique<RmaCubit>(locate<RmaRepository>(),
                                    RequestGenerations::sessionOf(&locate<UserAuthCache>()));
}

// The returns list: a new RmaCubit for each visit, loaded at once, and loaded again whenever a
// detail page above it has closed. A return it opens goes to the detail page with its id as the
// navigation's extra value.
const PageBindingRegistration listPage(
    QStringLiteral("rma"),
    PageBinding{
        AppUrls::url(AppUrls::RmaListPage),
        [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
          QPointer<AppRouter> router = entry.router();
          auto controller = std::make_unique<RmaListController>(makeCubit(), [router](qint64 id) {
            if (router) router->go(kDetailLocation, QVariant::fromValue(id));
          });
          RmaListController* holder = controller.get();
          locate<ReturnRefreshNotifier>().reloadWhileOpen(*holder, [holder] { holder->reload(); });
          return controller;
        },
        [](QObject& holder, PageEntry&) {
          if (auto* list = qobject_cast<RmaListController*>(&holder)) list->reload();
        },
        {},
        {}});

// One return: a cubit of its own that fetches the return the navigation names. When the page
// leaves, the list beneath is told to reload once the leaving has been drawn.
const PageBindingRegistration detailPage(
    QStringLiteral("rmaDetail"),
    PageBinding{AppUrls::url(AppUrls::RmaDetailPage),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  locate<ReturnRefreshNotifier>().fireWhenLeft(entry);
                  return std::make_unique<RmaDetailController>(makeCubit());
                },
                [](QObject& holder, PageEntry& entry) {
                  if (auto* detail = qobject_cast<RmaDetailController*>(&holder))
                    detached(detail->open(entry.id()), QStringLiteral("return detail"));
                },
                {},
                // An id the server could know; anything else shows the list instead.
                [](const QVariant& extra) { return routeIdFromExtra(extra) > 0; }});

}  // namespace
