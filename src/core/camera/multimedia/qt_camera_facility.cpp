#include "core/camera/multimedia/qt_camera_facility.h"

#include <QCameraDevice>
#include <QDir>
#include <QMediaDevices>
#include <QStandardPaths>

#include "core/camera/multimedia/qt_camera_controller.h"
#include "core/camera/multimedia/qt_code_reader.h"

namespace {
CameraDescription describe(const QCameraDevice& device) {
  return {device.id(), device.description()};
}
}  // namespace

QtCameraFacility::QtCameraFacility(QString pictureFolder, QtCameraTimings timings)
    : pictureFolder_(std::move(pictureFolder)), timings_(timings) {}

QString QtCameraFacility::defaultPictureFolder() {
  // In the user's own cache, not the temporary folder that all users share: whoever made a
  // shared folder first would own it, read or swap the others' photos before they are sent, and
  // every other user's photo would fail to save.
  return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
      .filePath(QStringLiteral("camera"));
}

QList<CameraDescription> QtCameraFacility::cameras() const {
  QList<CameraDescription> out;
  const QCameraDevice preferred = QMediaDevices::defaultVideoInput();
  if (!preferred.isNull()) out << describe(preferred);
  for (const QCameraDevice& device : QMediaDevices::videoInputs())
    if (device != preferred) out << describe(device);
  return out;
}

std::unique_ptr<CameraController> QtCameraFacility::create(const CameraDescription& camera,
                                                           ResolutionPreset preset) {
  QCameraDevice device;
  for (const QCameraDevice& d : QMediaDevices::videoInputs())
    if (d.id() == camera.id) device = d;
  return std::make_unique<QtCameraController>(device, preset, pictureFolder_, timings_);
}

std::unique_ptr<CodeReader> QtCameraFacility::createCodeReader() {
  return std::make_unique<QtCodeReader>();
}
