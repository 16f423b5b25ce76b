#pragma once

#include <QList>
#include <memory>

#include "core/camera/camera_description.h"

class CameraController;
class CodeReader;

// How large the pictures of a camera are: Medium about 480 lines, High about 720 lines (the
// nearest the camera offers).
enum class ResolutionPreset { Medium, High };

// The machine's cameras.
class CameraFacility {
 public:
  virtual ~CameraFacility() = default;

  // The cameras available now, the system's default first.
  virtual QList<CameraDescription> cameras() const = 0;
  // A controller for one camera; it is not started yet.
  virtual std::unique_ptr<CameraController> create(const CameraDescription& camera,
                                                   ResolutionPreset preset) = 0;
  // A reader of the codes in a preview's pictures.
  virtual std::unique_ptr<CodeReader> createCodeReader() = 0;
};
