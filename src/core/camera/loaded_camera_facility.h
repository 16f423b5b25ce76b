#pragma once

#include <QString>
#include <memory>

#include "core/camera/camera_facility.h"

// The machine's cameras from the camera plug-in, which is loaded the first time anything asks
// for a camera (the scan page, a photo), not at start-up. Without the plug-in (a broken install)
// there are no cameras: the pages say so, and the console says why once.
class LoadedCameraFacility : public CameraFacility {
 public:
  // `pluginPath` empty: the plug-in beside the application library.
  explicit LoadedCameraFacility(QString pluginPath = {});
  ~LoadedCameraFacility() override;

  QList<CameraDescription> cameras() const override;
  std::unique_ptr<CameraController> create(const CameraDescription& camera,
                                           ResolutionPreset preset) override;
  std::unique_ptr<CodeReader> createCodeReader() override;

  // Whether the plug-in was loaded (it is at the first call of the above).
  bool loaded() const { return loaded_ != nullptr; }
  // Where the plug-in is looked for when no path is given.
  static QString defaultPluginPath();

 private:
  CameraFacility* facility() const;

  QString pluginPath_;
  mutable bool tried_ = false;
  mutable std::unique_ptr<CameraFacility> loaded_;
};
