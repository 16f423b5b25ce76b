#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "core/navigation/app_urls.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_page_controller.h"

namespace {

// The outbound page: a new page controller (over a new OutboundCubit on the registry's outbound
// repository) for each visit, which follows what the offline queue delivers or drops. Starting
// it loads the recent pickings and looks up the route's `number` when there is one.
const PageBindingRegistration outboundPage(
    QStringLiteral("outbound"),
    PageBinding{AppUrls::url(AppUrls::OutboundPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  ServiceRegistry& registry = ServiceRegistry::current();
                  auto controller =
                      std::make_unique<OutboundPageController>(std::make_unique<OutboundCubit>(
                          registry.get<OutboundRepository>(),
                          RequestGenerations::sessionOf(registry.find<UserAuthCache>())));
                  if (OutboxService* outbox = registry.find<OutboxService>())
                    QObject::connect(outbox, &OutboxService::operationSettled, controller.get(),
                                     &OutboundPageController::operationSettled);
                  return controller;
                },
                [](QObject& holder, PageEntry& entry) {
                  if (auto* controller = qobject_cast<OutboundPageController*>(&holder))
                    controller->start(entry.queryParameters());
                },
                {},
                {}});

}  // namespace
