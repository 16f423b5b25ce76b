#pragma once

#include <QString>
#include <chrono>

#include "core/camera/camera_facility.h"

// How long the camera steps may take before they count as failed: a camera that never answers
// must not leave a page waiting for good.
struct QtCameraTimings {
  std::chrono::milliseconds startLimit{10000};
  std::chrono::milliseconds captureLimit{10000};
  std::chrono::milliseconds torchLimit{2000};
};

// The cameras of Qt Multimedia. Pictures are stored as JPEG files in `pictureFolder` (a folder
// in the OS user's own cache by default), made for that user alone when a picture is taken;
// whoever uses a picture file removes it.
class QtCameraFacility : public CameraFacility {
 public:
  explicit QtCameraFacility(QString pictureFolder = defaultPictureFolder(),
                            QtCameraTimings timings = {});

  QList<CameraDescription> cameras() const override;
  std::unique_ptr<CameraController> create(const CameraDescription& camera,
                                           ResolutionPreset preset) override;
  std::unique_ptr<CodeReader> createCodeReader() override;

  static QString defaultPictureFolder();

 private:
  QString pictureFolder_;
  QtCameraTimings timings_;
};
