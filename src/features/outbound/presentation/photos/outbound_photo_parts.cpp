#include "features/outbound/presentation/photos/outbound_photo_parts.h"

#include <QPointer>

#include "core/camera/camera_facility.h"
#include "core/navigation/page_navigator.h"
#include "core/registry/service_registry.h"
#include "core/widgets/app_window.h"
#include "core/widgets/scan/camera_capture_page.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/outbound/domain/outbound_repository.h"
#include "l10n/s.h"

OutboundPhotoParts OutboundPhotoParts::fromRegistry() {
  ServiceRegistry& registry = ServiceRegistry::current();
  AppWindow* app = registry.find<AppWindow>();
  QPointer<PageNavigator> router = app ? app->pages() : nullptr;
  QPointer<SnackBarQueue> snackBars = app ? app->snackBars() : nullptr;
  OutboundPhotoParts parts;
  parts.repository = registry.find<OutboundRepository>();
  parts.cameras = registry.find<CameraFacility>();
  parts.capture = [router](CameraDescription camera) -> QCoro::Task<std::optional<QString>> {
    if (!router) co_return std::nullopt;
    QCoro::Task<std::optional<QString>> page = camera_capture_page::open(*router, camera);
    co_return co_await std::move(page);
  };
  parts.ui = app ? app->uiSteps() : nullptr;
  // Like the page's own messages: the one on screen makes way.
  parts.toast = [snackBars](const QString& key) {
    if (!snackBars) return;
    snackBars->hideCurrent();
    snackBars->showMessage(S::of().byKey(key));
  };
  parts.hideToast = [snackBars] {
    if (snackBars) snackBars->hideCurrent();
  };
  return parts;
}

std::optional<CameraDescription> OutboundPhotoParts::firstCamera() const {
  const QList<CameraDescription> listed = cameras ? cameras->cameras() : QList<CameraDescription>();
  if (listed.isEmpty()) {
    say(QStringLiteral("outboundPhotoFailed"));
    return std::nullopt;
  }
  return listed.first();
}

QCoro::Task<std::optional<QString>> takeFirstCameraPicture(OutboundPhotoParts parts,
                                                           InFlight& pages) {
  if (!parts.capture) co_return std::nullopt;
  // The scope only: `pages` may go while the page is open.
  const std::optional<InFlight::Scope> open = pages.tryBegin();
  if (!open) co_return std::nullopt;
  const std::optional<CameraDescription> camera = parts.firstCamera();
  if (!camera) co_return std::nullopt;
  QCoro::Task<std::optional<QString>> page = parts.capture(*camera);
  co_return co_await std::move(page);
}
