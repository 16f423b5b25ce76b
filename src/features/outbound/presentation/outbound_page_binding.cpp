#include <QPointer>

#include "app_router/page_binding.h"
#include "app_router/page_entry.h"
#include "app_router/queue_watch.h"
#include "core/camera/camera_facility.h"
#include "core/navigation/app_urls.h"
#include "core/navigation/page_navigator.h"
#include "core/product/product_name_resolver.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/widgets/app_window.h"
#include "core/widgets/scan/camera_capture_page.h"
#include "features/consumable/domain/consumable_repository.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/serial/domain/serial_repository.h"

namespace {

QCoro::Task<std::optional<qint64>> unitWeightOf(QPointer<ProductNameResolver> resolver,
                                                QString code) {
  if (!resolver) co_return std::nullopt;
  const std::optional<ProductName> name = co_await resolver->resolve(std::move(code));
  co_return name ? name->weightGrams : std::nullopt;
}

}  // namespace

OutboundPageParts outboundPagePartsFrom(ServiceRegistry& registry, OutboundRepository& outbound) {
  AppWindow* app = registry.find<AppWindow>();
  QPointer<ProductNameResolver> resolver = registry.find<ProductNameResolver>();
  QPointer<PageNavigator> pages = app ? app->pages() : nullptr;
  OutboundPageParts parts;
  parts.steps = app ? app->uiSteps() : nullptr;
  parts.consumables = registry.find<ConsumableRepository>();
  parts.unitWeight = [resolver](QString code) { return unitWeightOf(resolver, std::move(code)); };
  parts.serials = registry.find<SerialRepository>();
  parts.photos.repository = &outbound;
  parts.photos.cameras = registry.find<CameraFacility>();
  parts.photos.capture = [pages](CameraDescription camera) -> QCoro::Task<std::optional<QString>> {
    if (!pages) co_return std::nullopt;
    QCoro::Task<std::optional<QString>> page = camera_capture_page::open(*pages, camera);
    co_return co_await std::move(page);
  };
  parts.photos.ui = parts.steps;
  return parts;
}

namespace {

// Every picking action the queue may hold: the card says which wait, the list shows their end.
QStringList outboundKinds() {
  using R = OutboundRepositoryImpl;
  return {R::kConfirm, R::kPick, R::kCheck, R::kPack, R::kValidate, R::kCancel};
}

// The outbound page: a new page controller (over a new OutboundCubit on the registry's outbound
// repository, with the window's and the registry's parts for its sheets and photos) for each
// visit, which follows what waits in the offline queue and what it delivers or drops. Starting it
// loads the recent pickings and looks up the route's `number` when there is one.
const PageBindingRegistration outboundPage(
    QStringLiteral("outbound"),
    PageBinding{AppUrls::url(AppUrls::OutboundPage),
                [](PageEntry&) -> std::unique_ptr<StateHolder> {
                  ServiceRegistry& registry = ServiceRegistry::current();
                  OutboundRepository& repository = registry.get<OutboundRepository>();
                  auto controller = std::make_unique<OutboundPageController>(
                      std::make_unique<OutboundCubit>(
                          repository,
                          RequestGenerations::sessionOf(registry.find<UserAuthCache>())),
                      outboundPagePartsFrom(registry, repository));
                  followQueue(*controller, outboundKinds());
                  return controller;
                },
                [](QObject& holder, PageEntry& entry) {
                  if (auto* controller = qobject_cast<OutboundPageController*>(&holder))
                    controller->start(entry.queryParameters());
                },
                {},
                {}});

}  // namespace
