#include <QtTest>

#include "app_router/app_router.h"
#include "core/widgets/scan/barcode_scan_page_controller.h"
#include "core/widgets/scan/camera_capture_page.h"
#include "core/widgets/scan/camera_capture_page_controller.h"
#include "support/app_router/fake_page_bindings.h"
#include "support/camera/fake_camera_facility.h"
#include "support/session/await_task.h"
#include "support/test_registry.h"

namespace {

// A signed-in router on a warehouse page two deep in its branch, so that a page popped twice
// would show; and the registry's fake cameras.
struct Fixture {
  Fixture() {
    auto owned = std::make_unique<FakeCameraFacility>();
    cameras = owned.get();
    registry->registerSingleton<CameraFacility>(std::move(owned));
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &pages.bindings;
    options.initialLocation = QStringLiteral("/wms/asn");
    router = std::make_unique<AppRouter>(options);
  }
  // The entry a push put on top.
  PageEntry* top() const { return router->top(); }
  int branchDepth() const { return router->branchStack(2)->depth(); }

  ScopedTestRegistry registry;
  FakePageBindings pages;
  FakeCameraFacility* cameras = nullptr;
  std::unique_ptr<AppRouter> router;
};

template <class Controller>
std::unique_ptr<Controller> startedOn(PageEntry* entry) {
  auto c = std::make_unique<Controller>(ServiceRegistry::current().find<CameraFacility>(), entry);
  c->start();
  return c;
}

}  // namespace

class TestCameraPages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The preview's frames go to a code reader of the facility once the camera is ready; the first
  // non-empty code of the first batch that has one closes the scan page with it and the reader
  // lets go of the preview; anything after it is ignored, so the page beneath is never popped.
  void scanPageReturnsTheFirstCode_data() {
    QTest::addColumn<QList<QStringList>>("batches");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty first code") << QList<QStringList>{{"", "B-2"}} << "B-2";
    QTest::newRow("two batches") << QList<QStringList>{{"A-1"}, {"B-2"}} << "A-1";
    QTest::newRow("empty batch goes on")
        << QList<QStringList>{{""}, {}, {"C-3", "D-4"}, {"E-5"}} << "C-3";
  }
  void scanPageReturnsTheFirstCode() {
    QFETCH(QList<QStringList>, batches);
    QFETCH(QString, result);
    Fixture f;
    auto pushed = f.router->pushForResult(QStringLiteral("/scan"));
    auto scanner = startedOn<BarcodeScanPageController>(f.top());
    QObject preview;
    scanner->setVideoSink(&preview);
    QTRY_VERIFY(scanner->ready());
    QVERIFY(f.cameras->lastReader);
    QCOMPARE(f.cameras->lastReader->following, &preview);
    QCOMPARE(f.cameras->last->sink, &preview);
    for (const QStringList& batch : batches) Q_EMIT f.cameras->lastReader->detected(batch);
    QCOMPARE(awaitTask(std::move(pushed)), QVariant(result));
    QVERIFY(!f.cameras->lastReader->following);
    QCOMPARE(f.router->rootStack()->depth(), 1);
    QCOMPARE(f.branchDepth(), 2);
    QVERIFY(scanner->handled());
  }

  // The camera opens a turn after the page is built; a page left before then opens none.
  void pageLeftBeforeTheCameraOpensOpensNone() {
    Fixture f;
    auto pushed = f.router->pushForResult(QStringLiteral("/scan"));
    auto scanner = startedOn<BarcodeScanPageController>(f.top());
    scanner->leave();
    QCOMPARE(awaitTask(std::move(pushed)), QVariant());
    QTest::qWait(50);
    QVERIFY(f.cameras->opened.isEmpty());
    QVERIFY(!scanner->ready());
  }

  // Without a camera, or with one that does not start, either page says so and can be left
  // without a result; the camera goes with the page.
  void pagesWithoutACameraSaySoAndLeave_data() {
    QTest::addColumn<bool>("capturePage");
    QTest::addColumn<bool>("hasCamera");
    QTest::addColumn<QString>("message");
    QTest::newRow("scan, none") << false << false << "cameraUnavailable";
    QTest::newRow("scan, fails") << false << true << "cameraStartFailed";
    QTest::newRow("capture, none") << true << false << "cameraUnavailable";
    QTest::newRow("capture, fails") << true << true << "cameraStartFailed";
  }
  void pagesWithoutACameraSaySoAndLeave() {
    QFETCH(bool, capturePage);
    QFETCH(bool, hasCamera);
    QFETCH(QString, message);
    Fixture f;
    if (!hasCamera) f.cameras->cameraList.clear();
    f.cameras->configure = [](FakeCameraController& c) { c.start = FakeStep::Fail; };
    // The capture page is given its camera; without one it has none.
    const QVariant camera =
        hasCamera ? QVariant::fromValue(CameraDescription{"cam0", "Front"}) : QVariant();
    auto pushed = capturePage ? f.router->pushPage(camera_capture_page::document(), camera)
                              : f.router->pushForResult("/scan");
    std::unique_ptr<CameraPageController> page;
    if (capturePage)
      page = startedOn<CameraCapturePageController>(f.top());
    else
      page = startedOn<BarcodeScanPageController>(f.top());
    QTRY_VERIFY(page->unavailable());
    QCOMPARE(page->messageKey(), message);
    page->leave();
    QCOMPARE(awaitTask(std::move(pushed)), QVariant());
    QCOMPARE(f.branchDepth(), 2);
    QVERIFY(f.cameras->last.isNull());
  }

  // The torch shows only where the camera has one, and what it shows changes only once the
  // camera has switched it.
  void torchFollowsTheCamera() {
    Fixture f;
    f.cameras->configure = [](FakeCameraController& c) { c.torch = FakeStep::Hold; };
    auto pushed = f.router->pushForResult("/scan");
    auto scanner = startedOn<BarcodeScanPageController>(f.top());
    QTRY_VERIFY(scanner->torchAvailable());
    scanner->toggleTorch();
    QVERIFY(f.cameras->last->pending);
    QVERIFY(!scanner->torchOn());
    QVERIFY(scanner->busy());
    f.cameras->last->pending->succeed(true);
    QTRY_VERIFY(!scanner->busy());
    QVERIFY(scanner->torchOn());

    f.cameras->last->torch = FakeStep::Fail;
    scanner->toggleTorch();
    QTRY_VERIFY(!scanner->busy());
    QVERIFY(scanner->torchOn());

    // A camera without a torch shows no torch and ignores a toggle.
    f.cameras->last->torchPresent = false;
    QVERIFY(!scanner->torchAvailable());
    scanner->toggleTorch();
    QVERIFY(!scanner->busy());
    scanner->leave();
    QCOMPARE(awaitTask(std::move(pushed)), QVariant());
  }

  // The capture page opens the camera it is given at the medium size and returns the file of
  // the one picture it takes; a picture that fails says so and can be taken again.
  void capturePageReturnsThePicture() {
    Fixture f;
    f.cameras->configure = [](FakeCameraController& c) {
      c.pictureFile = QStringLiteral("/tmp/picture.jpg");
      c.picture = FakeStep::Fail;
    };
    const CameraDescription second{"cam1", "Back"};
    auto taken = camera_capture_page::open(*f.router, second);
    auto capture = startedOn<CameraCapturePageController>(f.top());
    QTRY_VERIFY(capture->ready());
    QCOMPARE(f.cameras->opened, QList<CameraDescription>{second});
    QCOMPARE(f.cameras->presets, QList<ResolutionPreset>{ResolutionPreset::Medium});

    capture->shoot();
    QTRY_COMPARE(capture->messageKey(), QStringLiteral("cameraCaptureFailed"));
    QVERIFY(capture->ready());
    QVERIFY(!capture->busy());

    f.cameras->last->picture = FakeStep::Succeed;
    capture->shoot();
    QCOMPARE(awaitTask(std::move(taken)), std::optional<QString>("/tmp/picture.jpg"));
    QCOMPARE(f.branchDepth(), 2);
    QVERIFY(f.cameras->last.isNull());
  }

  // A shot before the camera is ready does nothing; leaving while a picture is taken gives no
  // result and releases the camera, whose unfinished picture then ends quietly.
  void capturePageLeftWhileShooting() {
    Fixture f;
    f.cameras->configure = [](FakeCameraController& c) {
      c.start = FakeStep::Hold;
      c.picture = FakeStep::Hold;
    };
    auto taken = camera_capture_page::open(*f.router, {"cam0", "Front"});
    auto capture = startedOn<CameraCapturePageController>(f.top());
    QVERIFY(capture->starting());
    capture->shoot();
    QVERIFY(!capture->busy());
    QTRY_VERIFY(f.cameras->last && f.cameras->last->pending);
    f.cameras->last->pending->succeed();
    QTRY_VERIFY(capture->ready());

    capture->shoot();
    QVERIFY(capture->busy());
    const std::shared_ptr<CameraStep> picture = f.cameras->last->pending;
    capture->leave();
    QVERIFY(f.cameras->last.isNull());
    QCOMPARE(awaitTask(std::move(taken)), std::nullopt);
    QTRY_VERIFY(picture->isSettled());
    QCOMPARE(f.router->rootStack()->depth(), 1);
  }
};

QTEST_MAIN(TestCameraPages)
#include "tst_camera_pages.moc"
