/*
 * Opens the first listed camera at the high preset and attaches a code reader to the preview's
 * sink once frames flow. It closes the page with the first non-empty code; handled_ then keeps the
 * reader detached and ignores later batches. The torch is switched by a coroutine that marks the
 * state busy while the camera works.
 */
#include "core/widgets/scan/barcode_scan_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/camera/camera_controller.h"
#include "core/camera/camera_error.h"
#include "core/camera/code_reader.h"
#include "core/utilities/logger.h"

BarcodeScanPageController::BarcodeScanPageController(CameraFacility* cameras, PageHandle* entry,
                                                     QObject* parent)
    : CameraPageController(cameras, entry, ResolutionPreset::High, parent) {}

BarcodeScanPageController::~BarcodeScanPageController() {
  // Detaches the reader here because the base destructor's close can no longer reach this
  // override.
  framesFrom(nullptr);
}

std::optional<CameraDescription> BarcodeScanPageController::chooseCamera(CameraFacility& facility) {
  const QList<CameraDescription> cameras = facility.cameras();
  if (cameras.isEmpty()) return std::nullopt;
  return cameras.first();
}

void BarcodeScanPageController::framesFrom(QObject* videoSink) {
  // The reader is always detached first, so a null sink, a taken code or a closed page leaves it
  // following nothing.
  if (reader_) reader_->follow(nullptr);
  if (!videoSink || handled_ || isClosed() || !cameras()) return;
  if (!reader_) {
    reader_ = cameras()->createCodeReader();
    connect(reader_.get(), &CodeReader::detected, this, &BarcodeScanPageController::onDetect);
  }
  reader_->follow(videoSink);
}

void BarcodeScanPageController::onDetect(const QStringList& codes) {
  if (handled_ || isClosed()) return;
  for (const QString& code : codes) {
    if (code.isEmpty()) continue;
    handled_ = true;
    if (reader_) reader_->follow(nullptr);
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
  // Stays empty when the camera throws, so torchOn keeps its old value and only busy is cleared.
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
