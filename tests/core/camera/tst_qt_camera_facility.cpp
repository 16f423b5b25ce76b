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

  // Each OS user's photos go in a folder in that user's own profile: one folder for all (in the
  // shared temporary folder) belongs to whoever made it first, who can read or swap the photos of
  // the others, whose photos then fail to save.
  void eachUsersPhotosGoInAFolderOfTheirOwn() {
#ifndef Q_OS_LINUX
    QSKIP("the users' profiles are set through the XDG folders");
#else
    QTemporaryDir homes;
    QVERIFY(homes.isValid());
    const std::optional<QByteArray> saved = qEnvironmentVariableIsSet("XDG_CACHE_HOME")
                                                ? std::optional(qgetenv("XDG_CACHE_HOME"))
                                                : std::nullopt;
    QStringList folders;
    for (const char* user : {"picker", "checker"}) {
      qputenv("XDG_CACHE_HOME", QFile::encodeName(homes.filePath(user)));
      folders << QtCameraFacility::defaultPictureFolder();
      QVERIFY2(folders.last().startsWith(homes.filePath(user) + QLatin1Char('/')),
               qPrintable(folders.last()));
    }
    if (saved)
      qputenv("XDG_CACHE_HOME", *saved);
    else
      qunsetenv("XDG_CACHE_HOME");
    QVERIFY(folders.at(0) != folders.at(1));
#endif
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
