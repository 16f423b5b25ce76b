/*
 * Runs a camera page's lifecycle: start opens the camera once in a coroutine, publishing Starting,
 * then cameraFound, then Ready or Unavailable with a message key. The video sink may arrive before
 * or after the camera and is handed to it either way. framesFrom gives subclasses the sink only
 * once the state is Ready. Closing, from the entry or from destruction, detaches the sink and
 * frames and drops the camera.
 */
#include "core/widgets/scan/camera_page_controller.h"

#include <qcoro/qcorotimer.h>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/camera/camera_controller.h"
#include "core/camera/camera_error.h"
#include "core/utilities/logger.h"

CameraPageController::CameraPageController(CameraFacility* cameras, PageHandle* entry,
                                           ResolutionPreset preset, QObject* parent)
    : StateHolder(parent), cameras_(cameras), preset_(preset), entry_(entry) {
  if (!entry_) return;
  connect(entry_, &PageHandle::closedChanged, this, [this] {
    if (entry_ && entry_->isClosed()) close();
  });
  // An entry already closed at construction closes the controller at once, since no change signal
  // would come for it.
  if (entry_->isClosed()) close();
}

CameraPageController::~CameraPageController() {
  // Virtual calls inside close reach only this class's versions here, so subclasses detach their
  // own frame readers in their destructors.
  CameraPageController::close();
}

void CameraPageController::setVideoSink(QObject* sink) {
  if (sink == sink_) return;
  sink_ = sink;
  if (camera_) camera_->setVideoSink(sink_);
  // Before Ready, subclasses are told null, so no frames are read from a camera still starting.
  framesFrom(ready() ? sink_.data() : nullptr);
  Q_EMIT videoSinkChanged();
}

void CameraPageController::start() {
  if (started_ || isClosed()) return;
  started_ = true;
  detached(openCamera(), QStringLiteral("Opening the camera"));
}

QCoro::Task<void> CameraPageController::openCamera() {
  CoGuard guard(this);
  // Not within the page's own build: the first opening loads the camera libraries, and the two
  // together would stall the window longer than either.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  if (!guard || isClosed()) co_return;
  CameraFacility* facility = cameras_;
  const std::optional<CameraDescription> chosen = facility ? chooseCamera(*facility) : std::nullopt;
  if (!chosen) {
    publish({CameraPageState::Status::Unavailable, QStringLiteral("cameraUnavailable")});
    co_return;
  }
  camera_ = facility->create(*chosen, preset_);
  camera_->setVideoSink(sink());
  CameraPageState found = state();
  found.cameraFound = true;
  publish(found);
  try {
    co_await camera_->initialize();
  } catch (const CameraError& e) {
    if (!guard || isClosed()) co_return;
    Logger(QStringLiteral("Camera")).d(QStringLiteral("start failed: %1").arg(e.what()));
    camera_.reset();
    publish({CameraPageState::Status::Unavailable, QStringLiteral("cameraStartFailed")});
    co_return;
  }
  if (!guard || isClosed()) co_return;
  CameraPageState next = state();
  next.status = CameraPageState::Status::Ready;
  publish(next);
  framesFrom(sink());
}

bool CameraPageController::finish(const QVariant& result) {
  // finished_ stays false when the entry refuses, so a later call may still succeed.
  if (finished_ || isClosed() || !entry_) return false;
  finished_ = entry_->finish(result);
  return finished_;
}

void CameraPageController::leave() {
  finish(QVariant());
}

void CameraPageController::close() {
  if (isClosed()) return;
  StateHolder::close();
  framesFrom(nullptr);
  if (camera_) camera_->setVideoSink(nullptr);
  camera_.reset();
}
