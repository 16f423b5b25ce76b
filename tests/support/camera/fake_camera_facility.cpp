/*
 * Fakes for the camera layer. Each controller call opens a step from steps_ and then awaits it.
 * What happens to the step depends on the test's FakeStep choice for that kind of call: it
 * succeeds at once, fails with that call's error kind, or stays in `pending` for the test to
 * settle. The facility records every camera and preset it opens. It keeps the last controller and
 * the last code reader through QPointer, which clears when the caller destroys them.
 */
#include "support/camera/fake_camera_facility.h"

std::shared_ptr<CameraStep> FakeCameraController::step(FakeStep how, CameraError::Kind failure,
                                                       const QVariant& value) {
  auto s = steps_.open();
  if (how == FakeStep::Succeed) s->succeed(value);
  if (how == FakeStep::Fail) s->fail(failure, QStringLiteral("fake failure"));
  // Holding overwrites any earlier held step in `pending`, so the test can reach only the newest
  // held step.
  if (how == FakeStep::Hold) pending = s;
  return s;
}

QCoro::Task<void> FakeCameraController::initialize() {
  co_await CameraStep::wait(step(start, CameraError::Kind::Unavailable, {}));
}

QCoro::Task<QString> FakeCameraController::takePicture() {
  const QVariant file =
      co_await CameraStep::wait(step(picture, CameraError::Kind::CaptureFailed, pictureFile));
  co_return file.toString();
}

QCoro::Task<bool> FakeCameraController::setTorch(bool on) {
  if (!torchPresent) throw CameraError(CameraError::Kind::TorchFailed, QStringLiteral("no torch"));
  auto s = step(torch, CameraError::Kind::TorchFailed, on);
  const QVariant state = co_await CameraStep::wait(s);
  co_return state.toBool();
}

std::unique_ptr<CameraController> FakeCameraFacility::create(const CameraDescription& camera,
                                                             ResolutionPreset preset) {
  auto controller = std::make_unique<FakeCameraController>();
  if (configure) configure(*controller);
  opened << camera;
  presets << preset;
  last = controller.get();
  return controller;
}

std::unique_ptr<CodeReader> FakeCameraFacility::createCodeReader() {
  auto reader = std::make_unique<FakeCodeReader>();
  lastReader = reader.get();
  return reader;
}
