#pragma once

#include <QtPlugin>
#include <memory>

#include "core/camera/camera_facility.h"

// What the camera plug-in (a library of its own, loaded the first time a camera is asked for)
// gives: the machine's cameras. Keeping the media libraries out of the program until then keeps
// them out of every start-up.
class CameraPlugin {
 public:
  virtual ~CameraPlugin() = default;
  virtual std::unique_ptr<CameraFacility> createFacility() = 0;
};

#define TARVOLT_CAMERA_PLUGIN_IID "com.tarvolt.desk.CameraPlugin/1.0"
Q_DECLARE_INTERFACE(CameraPlugin, TARVOLT_CAMERA_PLUGIN_IID)
