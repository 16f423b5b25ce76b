/*
 * Opens the camera named by the entry's extra value at the medium preset and takes one picture per
 * shoot. Success closes the page with the file; failure shows a message and frees the page again.
 */
#include "core/widgets/scan/camera_capture_page_controller.h"

#include <QFile>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/camera/camera_controller.h"
#include "core/camera/camera_error.h"
#include "core/utilities/logger.h"

CameraCapturePageController::CameraCapturePageController(CameraFacility* cameras, PageHandle* entry,
                                                         QObject* parent)
    : CameraPageController(cameras, entry, ResolutionPreset::Medium, parent) {}

std::optional<CameraDescription> CameraCapturePageController::chooseCamera(CameraFacility&) {
  // An entry whose extra value is missing or of another type gives no camera, and the page shows
  // it as unavailable.
  if (!entry() || entry()->extra().metaType() != QMetaType::fromType<CameraDescription>())
    return std::nullopt;
  return entry()->extra().value<CameraDescription>();
}

void CameraCapturePageController::shoot() {
  if (!ready() || busy()) return;
  detached(takePicture(), QStringLiteral("Taking a picture"));
}

QCoro::Task<void> CameraCapturePageController::takePicture() {
  CoGuard guard(this);
  CameraPageState next = state();
  next.busy = true;
  next.messageKey.clear();
  publish(next);
  QString file;
  try {
    file = co_await camera()->takePicture();
  } catch (const CameraError& e) {
    if (!guard || isClosed()) co_return;
    Logger(QStringLiteral("Camera")).d(QStringLiteral("picture failed: %1").arg(e.what()));
    next = state();
    next.busy = false;
    next.messageKey = QStringLiteral("cameraCaptureFailed");
    publish(next);
    co_return;
  }
  // Nobody takes the picture of a page that has gone: its file goes at once.
  if (!guard || isClosed()) {
    QFile::remove(file);
    co_return;
  }
  // If the page cannot be popped, because another page lies on top or it finished already, the
  // file is removed and the page stays usable.
  if (finish(file)) co_return;
  QFile::remove(file);
  next = state();
  next.busy = false;
  publish(next);
}
