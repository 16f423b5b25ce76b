#include "core/widgets/scan/barcode_scan_page_controller.h"

#include <QVideoSink>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/camera/camera_controller.h"
#include "core/camera/camera_error.h"
#include "core/utilities/logger.h"

BarcodeScanPageController::BarcodeScanPageController(CameraFacility* cameras, PageHandle* entry,
                                                     QObject* parent)
    : CameraPageController(cameras, entry, ResolutionPreset::High, parent) {
  connect(&frames_, &BarcodeFrameHandler::detected, this, &BarcodeScanPageController::onDetect);
}

BarcodeScanPageController::~BarcodeScanPageController() {
  framesFrom(nullptr);
}

std::optional<CameraDescription> BarcodeScanPageController::chooseCamera(CameraFacility& facility) {
  const QList<CameraDescription> cameras = facility.cameras();
  if (cameras.isEmpty()) return std::nullopt;
  return cameras.first();
}

void BarcodeScanPageController::framesFrom(QVideoSink* sink) {
  disconnect(frameConnection_);
  if (!sink || handled_ || isClosed()) return;
  frameConnection_ = connect(sink, &QVideoSink::videoFrameChanged, &frames_,
                             [this](const QVideoFrame& frame) { frames_.handle(frame); });
}

void BarcodeScanPageController::onDetect(const QStringList& codes) {
  if (handled_ || isClosed()) return;
  for (const QString& code : codes) {
    if (code.isEmpty()) continue;
    handled_ = true;
    disconnect(frameConnection_);
    finish(code);
    return;
  }
}

bool BarcodeScanPageController::torchAvailable() const {
  return ready() && camera() && camera()->hasTorch();
}

void BarcodeScanPageController::toggleTorch() {
  if (!torchAvailable() || busy()) return;
  detached(switchTorch(!torchOn()), QStringLiteral("Switching the torch"));
}

QCoro::Task<void> BarcodeScanPageController::switchTorch(bool on) {
  CoGuard guard(this);
  CameraPageState next = state();
  next.busy = true;
  publish(next);
  std::optional<bool> now;
  try {
    now = co_await camera()->setTorch(on);
  } catch (const CameraError& e) {
    if (guard) Logger(QStringLiteral("Camera")).d(QStringLiteral("torch: %1").arg(e.what()));
  }
  if (!guard || isClosed()) co_return;
  next = state();
  next.busy = false;
  if (now) next.torchOn = *now;
  publish(next);
}
