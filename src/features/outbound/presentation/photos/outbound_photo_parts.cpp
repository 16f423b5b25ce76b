/*
 * Finds the first camera the machine lists and opens the camera page for it, with at most one page
 * open per InFlight.
 */
#include "features/outbound/presentation/photos/outbound_photo_parts.h"

#include "core/camera/camera_facility.h"

std::optional<CameraDescription> OutboundPhotoParts::firstCamera() const {
  // No camera facility counts the same as an empty camera list: the failure message is said and
  // nothing is returned.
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
