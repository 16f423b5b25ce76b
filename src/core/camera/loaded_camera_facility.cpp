#include "core/camera/loaded_camera_facility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "core/camera/camera_controller.h"
#include "core/camera/camera_error.h"
#include "core/camera/camera_plugin.h"
#include "core/camera/code_reader.h"
#include "core/utilities/console.h"

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace {

// A camera that cannot start, for a facility without the plug-in.
class MissingCameraController : public CameraController {
 public:
  QCoro::Task<void> initialize() override {
    throw CameraError(CameraError::Kind::Unavailable, QStringLiteral("no camera support"));
    co_return;
  }
  void setVideoSink(QObject*) override {}
  QCoro::Task<QString> takePicture() override {
    throw CameraError(CameraError::Kind::CaptureFailed, QStringLiteral("no camera support"));
    co_return QString();
  }
  bool hasTorch() const override { return false; }
  QCoro::Task<bool> setTorch(bool) override {
    throw CameraError(CameraError::Kind::TorchFailed, QStringLiteral("no camera support"));
    co_return false;
  }
};

class MissingCodeReader : public CodeReader {
 public:
  void follow(QObject*) override {}
};

// The folder of the application library (on Windows, and should it not be found, the data
// folder beside the program).
QString libraryFolder() {
#if defined(Q_OS_UNIX)
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) && info.dli_fname)
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

}  // namespace

LoadedCameraFacility::LoadedCameraFacility(QString pluginPath)
    : pluginPath_(pluginPath.isEmpty() ? defaultPluginPath() : std::move(pluginPath)) {}

// The plug-in's library stays loaded: the facility it made goes first, and objects it made may
// still be on their way out through the event loop.
LoadedCameraFacility::~LoadedCameraFacility() = default;

QString LoadedCameraFacility::defaultPluginPath() {
  return QDir(libraryFolder()).filePath(QStringLiteral(TARVOLT_CAMERA_PLUGIN_FILE));
}

CameraFacility* LoadedCameraFacility::facility() const {
  if (!tried_) {
    tried_ = true;
    QPluginLoader loader(pluginPath_);
    auto* plugin = qobject_cast<CameraPlugin*>(loader.instance());
    if (plugin)
      loaded_ = plugin->createFacility();
    else
      printLine(QStringLiteral("Cameras are not available: %1").arg(loader.errorString()));
  }
  return loaded_.get();
}

QList<CameraDescription> LoadedCameraFacility::cameras() const {
  CameraFacility* cameras = facility();
  return cameras ? cameras->cameras() : QList<CameraDescription>();
}

std::unique_ptr<CameraController> LoadedCameraFacility::create(const CameraDescription& camera,
                                                               ResolutionPreset preset) {
  CameraFacility* cameras = facility();
  if (!cameras) return std::make_unique<MissingCameraController>();
  return cameras->create(camera, preset);
}

std::unique_ptr<CodeReader> LoadedCameraFacility::createCodeReader() {
  CameraFacility* cameras = facility();
  if (!cameras) return std::make_unique<MissingCodeReader>();
  return cameras->createCodeReader();
}
