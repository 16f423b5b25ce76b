#pragma once

#include <QCameraDevice>
#include <QPointer>

#include "core/camera/camera_controller.h"
#include "core/camera/camera_facility.h"
#include "core/camera/camera_step.h"
#include "core/camera/multimedia/qt_camera_facility.h"

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

// One Qt Multimedia camera with its capture session and still-picture capture. A null device
// (the camera has gone since it was listed) fails to start.
class QtCameraController : public CameraController {
  Q_OBJECT

 public:
  QtCameraController(const QCameraDevice& device, ResolutionPreset preset, QString pictureFolder,
                     QtCameraTimings timings);
  ~QtCameraController() override;

  QCoro::Task<void> initialize() override;
  void setVideoSink(QObject* sink) override;
  QCoro::Task<QString> takePicture() override;
  bool hasTorch() const override;
  QCoro::Task<bool> setTorch(bool on) override;

 private:
  QCameraDevice device_;
  QString pictureFolder_;
  QtCameraTimings timings_;
  CameraSteps steps_;
  QMediaCaptureSession* session_ = nullptr;
  QCamera* camera_ = nullptr;
  QImageCapture* capture_ = nullptr;
  int pictureCounter_ = 0;
};
