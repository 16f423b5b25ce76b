#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

// One opened camera. It is made by the camera facility; destroying it releases the camera.
// Every step fails with CameraError.
class CameraController : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Starts the camera; resolves once it delivers pictures.
  virtual QCoro::Task<void> initialize() = 0;
  // Where the live pictures go: the preview's QVideoSink (and whoever reads its frames); null
  // stops that.
  virtual void setVideoSink(QObject* sink) = 0;
  // Takes one still picture and stores it as a file in the facility's folder; gives its path.
  virtual QCoro::Task<QString> takePicture() = 0;
  // Whether the camera has a torch that can be switched.
  virtual bool hasTorch() const = 0;
  // Asks for the torch on or off; gives the torch's state once the camera has carried it out.
  virtual QCoro::Task<bool> setTorch(bool on) = 0;
};
