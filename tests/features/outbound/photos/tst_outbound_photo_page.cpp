/*
 * Drives the outbound page in a real application window over the demo server and checks the
 * picking card's photo buttons from press to result. PhotoPageScreen builds the window and
 * registers the outbox, a lazily built outbound repository and a fake camera that writes its
 * picture into a temporary folder. Each test routes to a picking by number and waits until the
 * card shows it. cardOpensThePhotos presses one button per data row and expects either an overlay
 * item that Escape closes or a snack bar message. cardTakesAPhoto counts the server's attachments
 * for the picking before and after a shot, which proves the photo was archived.
 */
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

#include "app/erp_app.h"
#include "core/camera/camera_facility.h"
#include "core/outbox/outbox_setup.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"
#include "support/app/stack_idle.h"
#include "support/camera/fake_camera_facility.h"

namespace {

// The camera's pictures live as long as the window that uses them.
struct Folder {
  // Folder is listed before DemoAppWindow among PhotoPageScreen's bases, so this directory is
  // built before the window and destroyed after it, and picture() points into it whenever the
  // camera callback runs.
  QTemporaryDir dir;
};

// The application's window on the outbound page over the demo server, with a fake camera whose
// pictures are real files.
struct PhotoPageScreen : Folder, DemoAppWindow {
  // Only the width varies: height 800, light theme and zh_CN are fixed. The setup lambda captures
  // this, so it may only rely on the already built Folder base.
  explicit PhotoPageScreen(int width)
      : DemoAppWindow(width, 800, Brightness::Light, QStringLiteral("zh_CN"),
                      [this](DemoClient& c) {
                        ServiceRegistry& r = c.registry();
                        openOutbox(c);
                        // The repository is made on first use; the lambda captures the registry's
                        // address, not the local reference r.
                        r.registerLazySingleton<OutboundRepository>(
                            [registry = &r] { return createOutboundRepositoryImpl(*registry); });
                        auto cameras = std::make_unique<FakeCameraFacility>();
                        // On each configuration the camera gets a freshly written file at
                        // picture(), so every shot starts from a file that exists. cardTakesAPhoto
                        // later checks that this file is gone.
                        cameras->configure = [this](FakeCameraController& camera) {
                          QFile out(picture());
                          // If the file cannot be opened, nothing is written, but the camera is
                          // still given the path.
                          if (out.open(QIODevice::WriteOnly)) out.write("\xff\xd8jpeg");
                          camera.pictureFile = picture();
                        };
                        r.registerSingleton<CameraFacility>(std::move(cameras));
                      }) {}

  // Always the same name, so a second shot overwrites the first file.
  QString picture() const { return dir.filePath(QStringLiteral("shot.jpg")); }
  // Counts the demo server's attachment records whose bizId string equals pickingId; the result is
  // 0 when there are none.
  int photosOf(const QString& pickingId) {
    int count = 0;
    for (const QJsonValue& v : client.server().store().all(QStringLiteral("attachments")))
      if (v.toObject().value(QStringLiteral("bizId")).toString() == pickingId) ++count;
    return count;
  }
  // Navigates by query string and waits up to kWaitMs for the card's number text to match. It
  // returns false on timeout so the caller can print the collected warnings.
  bool openOn(const QString& number) {
    app->router()->go(QStringLiteral("/wms/outbound?number=") + number);
    return QTest::qWaitFor(
        [this, number] {
          QQuickItem* n = present(QStringLiteral("outboundCardNumber"));
          return n && n->property("text").toString() == number;
        },
        kWaitMs);
  }
};

}  // namespace

// The picking card's photo buttons on the outbound page.
class TestOutboundPhotoPage : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void cardOpensThePhotos_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("opens");    // the item the flow shows, or ""
    QTest::addColumn<QString>("message");  // the snack bar's catalog key, or ""
    QTest::newRow("gallery, narrow") << 420 << "OUT-20261214-006"
                                     << "outboundViewPhotosButton"
                                     << "photoPager"
                                     << "";
    QTest::newRow("gallery, wide") << 1280 << "OUT-20261214-006"
                                   << "outboundViewPhotosButton"
                                   << "photoPager"
                                   << "";
    // A picking without photos shows the outboundPhotoEmpty snack bar and no pager.
    QTest::newRow("no photos: said, no sheet") << 420 << "OUT-20261214-001"
                                               << "outboundViewPhotosButton"
                                               << ""
                                               << "outboundPhotoEmpty";
    QTest::newRow("carton sheet") << 1280 << "OUT-20261214-006"
                                  << "outboundCartonPhotosButton"
                                  << "cartonList"
                                  << "";
  }
  void cardOpensThePhotos() {
    QFETCH(int, width);
    QFETCH(QString, number);
    QFETCH(QString, button);
    QFETCH(QString, opens);
    QFETCH(QString, message);
    PhotoPageScreen screen(width);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
    QVERIFY2(screen.openOn(number), qPrintable(screen.warnings.join('\n')));

    QQuickItem* pressed = nullptr;
    // The assignment inside the retried condition keeps the found item for the click, and clicking
    // waits until it is enabled.
    QTRY_VERIFY((pressed = screen.present(button)) && pressed->isEnabled());
    screen.click(pressed);
    if (!opens.isEmpty()) {
      QTRY_VERIFY(screen.present(opens));
      // Escape closes the overlay; the next check proves it actually went away.
      QTest::keyClick(screen.window, Qt::Key_Escape);
      QTRY_VERIFY(!screen.present(opens));
    } else {
      QTRY_COMPARE(screen.app->snackBars()->text(), S::of().byKey(message));
      QVERIFY(!screen.present(QStringLiteral("photoPager")));
    }
    // A warning logged at any point of the flow fails the row.
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A photo taken from the card is archived to the picking and its file removed.
  void cardTakesAPhoto() {
    PhotoPageScreen screen(420);
    QVERIFY(screen.window);
    QVERIFY(QTest::qWaitForWindowExposed(screen.window, kWaitMs));
    QVERIFY2(screen.openOn(QStringLiteral("OUT-20261214-004")),
             qPrintable(screen.warnings.join('\n')));
    // Picking 3004 starts with no attachments, so the 1 counted later comes from this shot.
    QCOMPARE(screen.photosOf(QStringLiteral("3004")), 0);

    QQuickItem* photo = nullptr;
    QTRY_VERIFY((photo = screen.present(QStringLiteral("outboundPhotoButton"))) &&
                photo->isEnabled());
    screen.click(photo);
    // The capture page slides in, so its shoot button counts as ready only once it is enabled and
    // its centre lies horizontally inside the window.
    const auto shootReady = [&screen] {
      QQuickItem* shoot = screen.present(QStringLiteral("captureShoot"));
      if (!shoot || !shoot->isEnabled()) return false;
      const QPointF centre = shoot->mapToScene(QPointF(shoot->width() / 2, shoot->height() / 2));
      return centre.x() > 0 && centre.x() < screen.window->width();
    };
    QTRY_VERIFY(shootReady());
    // Waits for the transition to settle so the click lands on the button where it rests.
    QVERIFY(waitForStackIdle(screen.window));
    screen.click(screen.present(QStringLiteral("captureShoot")));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundPhotoSaved());
    QCOMPARE(screen.photosOf(QStringLiteral("3004")), 1);
    // After the upload the camera's file has been deleted.
    QVERIFY(!QFile::exists(screen.picture()));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestOutboundPhotoPage)
#include "tst_outbound_photo_page.moc"
