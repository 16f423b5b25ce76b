/*
 * Drives one Qt Multimedia camera through three awaited operations: starting it, saving a still
 * picture as a JPEG file, and switching the torch. Each operation opens a CameraStep from
 * `steps_`, wires the camera's or capture's signals to that step, arms a time limit on it, starts
 * the action, and then awaits the step, whose value becomes the result. The step is the context of
 * every connection and timer, so they end when the step object is destroyed. The destructor stops
 * the camera, deletes the session, capture and camera, and then releases any step still waiting.
 */
#include "core/camera/multimedia/qt_camera_controller.h"

#include <QCamera>
#include <QDateTime>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QTimer>
#include <QVideoSink>
#include <cstdlib>

#include "core/utilities/private_files.h"

namespace {

// The format nearest to the preset's height, the faster one of two equally near.
QCameraFormat formatFor(const QCameraDevice& device, ResolutionPreset preset) {
  // High asks for 720 rows; every other preset asks for 480.
  const int wanted = preset == ResolutionPreset::High ? 720 : 480;
  QCameraFormat best;
  for (const QCameraFormat& f : device.videoFormats()) {
    // The first format seeds the search. With no formats the result stays null, and the
    // constructor keeps the camera's own format.
    if (best.isNull()) {
      best = f;
      continue;
    }
    // For example, with 480 wanted, a 720-row format (distance 240) loses to a 600-row one (120).
    // Two 480-row formats tie at 0, and the one with the higher maximum frame rate wins.
    const int d = std::abs(f.resolution().height() - wanted);
    const int bestD = std::abs(best.resolution().height() - wanted);
    if (d < bestD || (d == bestD && f.maxFrameRate() > best.maxFrameRate())) best = f;
  }
  return best;
}

// Fails the step when it has not settled within `limit`.
void limit(const std::shared_ptr<CameraStep>& step, std::chrono::milliseconds limit,
           CameraError::Kind kind, const QString& what) {
  // The step is the timer's context, so a step destroyed before the limit runs out also cancels
  // the timer.
  QTimer::singleShot(limit, step.get(), [s = step.get(), kind, what] {
    s->fail(kind, what + QStringLiteral(": no answer from the camera"));
  });
}

}  // namespace

QtCameraController::QtCameraController(const QCameraDevice& device, ResolutionPreset preset,
                                       QString pictureFolder, QtCameraTimings timings)
    : device_(device), pictureFolder_(std::move(pictureFolder)), timings_(timings) {
  // A null device builds nothing: every pointer stays null, which initialize, takePicture,
  // setVideoSink and hasTorch each read as no camera.
  if (device_.isNull()) return;
  session_ = new QMediaCaptureSession(this);
  camera_ = new QCamera(device_, this);
  const QCameraFormat format = formatFor(device_, preset);
  // A null format, from a device that lists no video formats, leaves the camera's default in
  // place.
  if (!format.isNull()) camera_->setCameraFormat(format);
  capture_ = new QImageCapture(this);
  capture_->setFileFormat(QImageCapture::JPEG);
  session_->setCamera(camera_);
  session_->setImageCapture(capture_);
}

QtCameraController::~QtCameraController() {
  if (camera_) camera_->stop();
  delete session_;
  delete capture_;
  delete camera_;
  // Whatever still waits resumes once this controller is gone, failed as released.
  steps_.releaseAll();
}

QCoro::Task<void> QtCameraController::initialize() {
  auto step = steps_.open();
  if (!camera_) {
    step->fail(CameraError::Kind::Unavailable, QStringLiteral("the camera is not connected"));
  } else if (camera_->isActive()) {
    step->succeed();
  } else {
    CameraStep* s = step.get();
    // A report of going inactive is ignored; only becoming active succeeds the step.
    connect(camera_, &QCamera::activeChanged, s, [s](bool active) {
      if (active) s->succeed();
    });
    connect(camera_, &QCamera::errorOccurred, s, [s](QCamera::Error, const QString& text) {
      s->fail(CameraError::Kind::Unavailable, text);
    });
    limit(step, timings_.startLimit, CameraError::Kind::Unavailable, QStringLiteral("start"));
    // The camera is started only after the handlers and the limit are in place, so a signal
    // emitted from within start() still reaches the step.
    camera_->start();
  }
  co_await CameraStep::wait(std::move(step));
}

void QtCameraController::setVideoSink(QObject* sink) {
  if (session_) session_->setVideoSink(qobject_cast<QVideoSink*>(sink));
}

QCoro::Task<QString> QtCameraController::takePicture() {
  auto step = steps_.open();
  // `capture_` is null only when the device was null, and then `camera_` is null too, so the
  // short-circuit keeps `camera_` from being read while null.
  if (!capture_ || !camera_->isActive()) {
    step->fail(CameraError::Kind::CaptureFailed, QStringLiteral("the camera is not running"));
  } else if (!private_files::makeFolder(pictureFolder_)) {
    step->fail(CameraError::Kind::CaptureFailed,
               QStringLiteral("the picture folder %1 cannot be made, or is not this user's own")
                   .arg(pictureFolder_));
  } else {
    // For example, "photo-<milliseconds since epoch>-3.jpg" for this controller's third picture;
    // the counter keeps apart two pictures taken in the same millisecond.
    const QString base = QDir(pictureFolder_)
                             .filePath(QStringLiteral("photo-%1-%2.jpg")
                                           .arg(QDateTime::currentMSecsSinceEpoch())
                                           .arg(++pictureCounter_));
    // A negative id means the capture was refused at once, and errorString tells why.
    const int id = capture_->captureToFile(base);
    CameraStep* s = step.get();
    if (id < 0) {
      s->fail(CameraError::Kind::CaptureFailed, capture_->errorString());
    } else {
      // imageSaved and errorOccurred serve every capture, so each handler acts only on this
      // capture's id. An error with id -1 belongs to no capture and fails this one as well.
      connect(capture_, &QImageCapture::imageSaved, s, [s, id](int savedId, const QString& file) {
        if (savedId == id) s->succeed(file);
      });
      connect(capture_, &QImageCapture::errorOccurred, s,
              [s, id](int failedId, QImageCapture::Error, const QString& text) {
                if (failedId == id || failedId == -1)
                  s->fail(CameraError::Kind::CaptureFailed, text);
              });
      limit(step, timings_.captureLimit, CameraError::Kind::CaptureFailed,
            QStringLiteral("picture"));
    }
  }
  // The step's value is the path of the saved file.
  const QVariant file = co_await CameraStep::wait(std::move(step));
  co_return file.toString();
}

bool QtCameraController::hasTorch() const {
  return camera_ && camera_->isTorchModeSupported(QCamera::TorchOn);
}

QCoro::Task<bool> QtCameraController::setTorch(bool on) {
  auto step = steps_.open();
  const QCamera::TorchMode wanted = on ? QCamera::TorchOn : QCamera::TorchOff;
  if (!hasTorch()) {
    step->fail(CameraError::Kind::TorchFailed, QStringLiteral("the camera has no torch"));
  } else if (camera_->torchMode() == wanted) {
    step->succeed(on);
  } else {
    CameraStep* s = step.get();
    // The step succeeds with the torch state the camera reports after the change, which can differ
    // from the state asked for.
    connect(camera_, &QCamera::torchModeChanged, s,
            [s, camera = camera_] { s->succeed(camera->torchMode() == QCamera::TorchOn); });
    limit(step, timings_.torchLimit, CameraError::Kind::TorchFailed, QStringLiteral("torch"));
    camera_->setTorchMode(wanted);
  }
  const QVariant state = co_await CameraStep::wait(std::move(step));
  co_return state.toBool();
}
