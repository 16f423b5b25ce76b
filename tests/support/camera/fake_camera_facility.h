#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

#include "core/camera/camera_controller.h"
#include "core/camera/camera_facility.h"
#include "core/camera/camera_step.h"
#include "core/camera/code_reader.h"

// How a fake camera answers one kind of step.
enum class FakeStep {
  Succeed,
  Fail,
  // Waits until the test settles it (FakeCameraController::pending).
  Hold,
};

// A camera that does what the test says. Steps it holds are settled by the test; destroying it
// releases them, like the real one.
class FakeCameraController : public CameraController {
  Q_OBJECT

 public:
  FakeStep start = FakeStep::Succeed;
  FakeStep picture = FakeStep::Succeed;
  FakeStep torch = FakeStep::Succeed;
  bool torchPresent = true;
  QString pictureFile;
  QObject* sink = nullptr;
  // The step the camera holds now, if any.
  std::shared_ptr<CameraStep> pending;

  QCoro::Task<void> initialize() override;
  void setVideoSink(QObject* s) override { sink = s; }
  QCoro::Task<QString> takePicture() override;
  bool hasTorch() const override { return torchPresent; }
  QCoro::Task<bool> setTorch(bool on) override;

 private:
  std::shared_ptr<CameraStep> step(FakeStep how, CameraError::Kind failure, const QVariant& value);
  CameraSteps steps_;
};

// Reads nothing by itself: the test says what a frame held (`detected`).
class FakeCodeReader : public CodeReader {
  Q_OBJECT

 public:
  QPointer<QObject> following;
  void follow(QObject* videoSink) override { following = videoSink; }
};

// Lists `cameras` and makes fake controllers set up by `configure`; keeps the last one made.
class FakeCameraFacility : public CameraFacility {
 public:
  QList<CameraDescription> cameraList{{"cam0", QStringLiteral("Front")}};
  std::function<void(FakeCameraController&)> configure;
  QPointer<FakeCameraController> last;
  QPointer<FakeCodeReader> lastReader;
  QList<CameraDescription> opened;
  QList<ResolutionPreset> presets;

  QList<CameraDescription> cameras() const override { return cameraList; }
  std::unique_ptr<CameraController> create(const CameraDescription& camera,
                                           ResolutionPreset preset) override;
  std::unique_ptr<CodeReader> createCodeReader() override;
};
