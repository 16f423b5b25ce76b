#pragma once

#include <QStringList>
#include <memory>

#include "core/widgets/scan/camera_page_controller.h"

class CodeReader;

// The scan page's state: the first camera, its frames read for codes, the torch. The first code
// read closes the page with that code as its result; anything read after it is ignored, so two
// codes in quick succession cannot close the page twice (or the page beneath it).
class BarcodeScanPageController : public CameraPageController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the scan page's binding")
  // The camera has a torch that can be switched.
  Q_PROPERTY(bool torchAvailable READ torchAvailable NOTIFY stateChanged)
  Q_PROPERTY(bool torchOn READ torchOn NOTIFY stateChanged)

 public:
  BarcodeScanPageController(CameraFacility* cameras, PageHandle* entry, QObject* parent = nullptr);
  ~BarcodeScanPageController() override;

  bool torchAvailable() const;
  bool torchOn() const { return state().torchOn; }
  bool handled() const { return handled_; }

  // One batch of codes read from a frame: the first non-empty one closes the page with it,
  // unless a code was taken already.
  void onDetect(const QStringList& codes);
  // Asks the camera to switch the torch; what the page shows changes once the camera did it.
  Q_INVOKABLE void toggleTorch();

 protected:
  std::optional<CameraDescription> chooseCamera(CameraFacility& facility) override;
  void framesFrom(QObject* videoSink) override;

 private:
  QCoro::Task<void> switchTorch(bool on);

  // Made from the facility when the first frames come.
  std::unique_ptr<CodeReader> reader_;
  bool handled_ = false;
};
