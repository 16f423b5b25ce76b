#include <QtTest>

#include "core/camera/camera_controller.h"
#include "core/camera/camera_error.h"
#include "core/camera/camera_step.h"
#include "core/camera/multimedia/qt_camera_facility.h"
#include "support/session/await_task.h"

// The Qt Multimedia cameras on a machine without the camera asked for: every step fails as
// CameraError at once, and a controller that goes while a step waits fails that step.
class TestQtCameraFacility : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void missingCameraFails() {
    QtCameraFacility facility;
    auto camera = facility.create({"no-such-camera", "Gone"}, ResolutionPreset::Medium);
    QVERIFY(!camera->hasTorch());
    for (auto step : {0, 1, 2}) {
      try {
        if (step == 0) awaitTask(camera->initialize());
        if (step == 1) awaitTask(camera->takePicture());
        if (step == 2) awaitTask(camera->setTorch(true));
        QFAIL("the step succeeded");
      } catch (const CameraError& e) {
        QCOMPARE(e.kind(), step == 0   ? CameraError::Kind::Unavailable
                           : step == 1 ? CameraError::Kind::CaptureFailed
                                       : CameraError::Kind::TorchFailed);
      }
    }
  }

  void releasedStepFails() {
    auto steps = std::make_unique<CameraSteps>();
    auto waiting = steps->open();
    steps.reset();
    try {
      awaitTask(CameraStep::wait(waiting));
      QFAIL("the step succeeded");
    } catch (const CameraError& e) {
      QCOMPARE(e.kind(), CameraError::Kind::Released);
    }
  }
};

QTEST_MAIN(TestQtCameraFacility)
#include "tst_qt_camera_facility.moc"
