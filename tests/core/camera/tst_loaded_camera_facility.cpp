#include <QtTest>

#include "core/camera/camera_controller.h"
#include "core/camera/camera_error.h"
#include "core/camera/code_reader.h"
#include "core/camera/loaded_camera_facility.h"
#include "support/log_capture.h"
#include "support/session/await_task.h"

// The cameras come from the camera plug-in, loaded at the first question about a camera; without
// the plug-in there are none, and the pages get a camera that says it cannot start.
class TestLoadedCameraFacility : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void pluginLoadsAtFirstUse() {
    LoadedCameraFacility facility;
    QVERIFY(!facility.loaded());
    facility.cameras();
    QVERIFY2(facility.loaded(), qPrintable(LoadedCameraFacility::defaultPluginPath()));
    QVERIFY(facility.createCodeReader());
  }

  void withoutThePluginThereAreNoCameras() {
    LogCapture console("tarvolt.console");
    LoadedCameraFacility facility(QStringLiteral("/nonexistent/libtarvolt_camera.so"));
    QVERIFY(facility.cameras().isEmpty());
    QVERIFY(!facility.loaded());
    QVERIFY(console.contains(QStringLiteral("Cameras are not available")));

    auto camera = facility.create({"cam0", QStringLiteral("Front")}, ResolutionPreset::High);
    QVERIFY(!camera->hasTorch());
    try {
      awaitTask(camera->initialize());
      QFAIL("the camera started");
    } catch (const CameraError& e) {
      QCOMPARE(e.kind(), CameraError::Kind::Unavailable);
    }
    auto reader = facility.createCodeReader();
    QVERIFY(reader);
    reader->follow(this);
  }
};

QTEST_MAIN(TestLoadedCameraFacility)
#include "tst_loaded_camera_facility.moc"
