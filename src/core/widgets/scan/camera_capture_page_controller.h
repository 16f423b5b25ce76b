#pragma once

#include "core/widgets/scan/camera_page_controller.h"

// The capture page's state: the camera its entry names (the extra argument, a
// CameraDescription) at the medium size, and one picture, which closes the page with the
// picture's file path as its result.
class CameraCapturePageController : public CameraPageController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the capture page's binding")

 public:
  CameraCapturePageController(CameraFacility* cameras, PageHandle* entry,
                              QObject* parent = nullptr);

  // Takes the picture when the camera is ready and no picture is being taken.
  Q_INVOKABLE void shoot();

 protected:
  std::optional<CameraDescription> chooseCamera(CameraFacility& facility) override;

 private:
  QCoro::Task<void> takePicture();
};
