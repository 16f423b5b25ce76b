#include <QPointer>

#include "app_router/app_router.h"
#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "app_router/queue_watch.h"
#include "core/navigation/app_urls.h"
#include "core/navigation/return_refresh_notifier.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/widgets/app_window.h"
#include "core/widgets/sheet_bindings.h"
#include "features/asn/data/asn_waiting_operations.h"
#include "features/asn/domain/asn_repository.h"
#include "features/asn/presentation/asn_detail_controller.h"
#include "features/asn/presentation/asn_list_controller.h"

namespace {

std::unique_ptr<AsnCubit> makeCubit() {
  return std::make_unique<AsnCubit>(locate<AsnRepository>(),
                                    RequestGenerations::sessionOf(&locate<UserAuthCache>()));
}

// The notice list: a new AsnCubit for each visit, loaded at once, and loaded again from page 1
// whenever a detail page above it has closed. It follows the notices' receipts and putaways
// through the offline queue.
const PageBindingRegistration listPage(
    QStringLiteral("asn"),
    PageBinding{AppUrls::url(AppUrls::AsnListPage),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  QPointer<AppRouter> router = entry.router();
                  auto controller =
                      std::make_unique<AsnListController>(makeCubit(), [router](qint64 id) {
                        if (router)
                          router->go(QStringLiteral("/wms/asn/detail/") + QString::number(id));
                      });
                  AsnListController* holder = controller.get();
                  locate<ReturnRefreshNotifier>().reloadWhileOpen(
                      *holder, [holder] { holder->reloadOnReturn(); });
                  followQueue(*holder, asn_outbox::noticeKinds());
                  return controller;
                },
                [](QObject& holder, PageEntry&) {
                  if (auto* list = qobject_cast<AsnListController*>(&holder)) list->reload();
                },
                {},
                {}});

// One notice: a cubit of its own for the id in the path; the page starts the read. When the page
// leaves, the list beneath is told to reload once the leaving has been drawn. It follows the
// notice's receipts and putaways through the offline queue.
const PageBindingRegistration detailPage(
    QStringLiteral("asnDetail"),
    PageBinding{AppUrls::url(AppUrls::AsnDetailPage),
                [](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                  locate<ReturnRefreshNotifier>().fireWhenLeft(entry);
                  AppWindow* window = ServiceRegistry::current().find<AppWindow>();
                  auto controller = std::make_unique<AsnDetailController>(
                      makeCubit(), locate<AsnRepository>(), window ? window->uiSteps() : nullptr,
                      entry.id(),
                      AsnQueueReading{&asn_outbox::waitingFor, &asn_outbox::concernsNotice});
                  followQueue(*controller, asn_outbox::noticeKinds());
                  return controller;
                },
                // The page reads the notice once it is shown.
                {},
                {},
                {}});

const SheetRegistration sheet(QStringLiteral("asn.sheet"), AppUrls::url(AppUrls::AsnSheet));

}  // namespace
