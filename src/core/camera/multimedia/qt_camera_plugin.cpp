#include <QObject>

#include "core/camera/camera_plugin.h"
#include "core/camera/multimedia/qt_camera_facility.h"

// The camera plug-in: the cameras of Qt Multimedia, with the code reading on their frames.
class QtCameraPlugin : public QObject, public CameraPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID TARVOLT_CAMERA_PLUGIN_IID)
  Q_INTERFACES(CameraPlugin)

 public:
  std::unique_ptr<CameraFacility> createFacility() override {
    return std::make_unique<QtCameraFacility>();
  }
};

#include "qt_camera_plugin.moc"
