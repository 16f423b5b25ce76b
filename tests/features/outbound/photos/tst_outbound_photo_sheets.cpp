/*
 * Opens the outbound photo sheets straight through OutboundPhotoFlows instead of the page's
 * buttons, and saves screenshots across widths, themes and locales. SheetsFixture builds the
 * window and registers services in prepare. It then assembles an OutboundPageController the way
 * the page does, forwards the controller's messages to the app's snack bars, waits until the
 * picking has been looked up by number, and gives the controller to a new OutboundPhotoFlows.
 * Tests call showPhotos or showCartonPhotos and find overlay items by object name. gallery checks
 * paging by keys and buttons, brokenPhoto a lost picture, and cartonSheet the carton subtitles and
 * a camera shot that is posted once and whose file is then deleted.
 */
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "core/camera/camera_facility.h"
#include "core/outbox/outbox_setup.h"
#include "core/widgets/modal_requests.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/outbound/presentation/photos/outbound_photo_flows.h"
#include "features/outbound/presentation/photos/photo_image_store.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"
#include "support/app/stack_idle.h"
#include "support/camera/fake_camera_facility.h"

namespace {

// The application's window over the demo server with the outbound repository, a fake camera
// whose pictures are real files, and the photo flows over a page controller working on `number`.
struct SheetsFixture {
  // The window is built first and runs prepare during its construction. If it has no window, the
  // constructor stops early and leaves controller and flows null; tests detect this through
  // exposed() before touching them.
  SheetsFixture(int width, bool dark, const QString& locale, const QString& number)
      : window(width, 800, dark ? Brightness::Dark : Brightness::Light, locale,
               [this](DemoClient& client) { prepare(client); }) {
    if (!window.window) return;
    // As the page's binding and entry make and follow it.
    ServiceRegistry& registry = window.client.registry();
    OutboundRepository& repository = registry.get<OutboundRepository>();
    OutboundPageParts parts = outboundPagePartsFrom(registry, repository);
    // Pictures the gallery holds in memory go to the store obtained for this window's engine, so
    // the QML pager can show them.
    parts.photos.images = PhotoImageStore::of(window.engine);
    controller = std::make_unique<OutboundPageController>(
        std::make_unique<OutboundCubit>(repository), std::move(parts));
    // Routes the controller's messages to the app's snack bars, where cartonSheet reads the saved
    // message.
    QObject::connect(controller.get(), &StateHolder::messageRaised, window.app->snackBars(),
                     &SnackBarQueue::showRaised);
    // Blocks until the lookup finishes, so the flows start with the picking loaded.
    awaitTask(controller->cubit().lookupByNumber(number));
    // The flows are created only after the controller exists and are handed it before any test
    // calls them.
    flows = std::make_unique<OutboundPhotoFlows>();
    flows->setController(controller.get());
  }

  void prepare(DemoClient& client) {
    ServiceRegistry& r = client.registry();
    window.openOutbox(client);
    // Captures the registry by reference; the registry belongs to the client.
    r.registerLazySingleton<OutboundRepository>([&r] { return createOutboundRepositoryImpl(r); });
    auto facility = std::make_unique<FakeCameraFacility>();
    // Each configuration writes a fresh file into dir and gives its path to the camera;
    // cartonSheet later checks that the file was removed.
    facility->configure = [this](FakeCameraController& camera) {
      const QString file = dir.filePath(QStringLiteral("shot.jpg"));
      QFile out(file);
      if (out.open(QIODevice::WriteOnly)) out.write("\xff\xd8jpeg");
      camera.pictureFile = file;
    };
    r.registerSingleton<CameraFacility>(std::move(facility));
  }

  // False when the window could not be built, otherwise whether it was exposed within kWaitMs.
  bool exposed() const {
    return window.window && QTest::qWaitForWindowExposed(window.window, kWaitMs);
  }
  // present returns one item with that object name, or null; allPresent returns every item with
  // it.
  QQuickItem* overlayItem(const QString& name) const { return window.present(name); }
  QList<QQuickItem*> all(const QString& name) const { return window.allPresent(name); }

  // Members are built top to bottom and destroyed bottom to top. dir therefore exists before the
  // window's setup writes into it, and flows and controller are gone before the window they draw
  // into.
  QTemporaryDir dir;
  DemoAppWindow window;
  std::unique_ptr<OutboundPageController> controller;
  std::unique_ptr<OutboundPhotoFlows> flows;
};

}  // namespace

class TestOutboundPhotoSheets : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The gallery of the packed demo picking: a photo at an address, one in Base64 and one given
  // both ways, which shows the address's picture. The demo server refuses addresses asked for
  // with the sign-in token, so the pictures showing means none was sent.
  void gallery_data() { addLayoutThemeLocaleRows(); }
  // Runs once per row of addLayoutThemeLocaleRows, each with its own width, theme and locale.
  void gallery() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    SheetsFixture f(width, dark, locale, QStringLiteral("OUT-20261214-006"));
    QVERIFY(f.exposed());

    f.flows->showPhotos();
    QTRY_VERIFY(f.overlayItem(QStringLiteral("photoPager")));
    QQuickItem* pager = f.overlayItem(QStringLiteral("photoPager"));
    // The pager opens on the first photo.
    QCOMPARE(pager->property("currentIndex").toInt(), 0);
    // Waits until no page is still loading, then requires that none shows as broken.
    QTRY_VERIFY(f.all(QStringLiteral("galleryLoading")).isEmpty());
    QVERIFY(f.all(QStringLiteral("galleryBroken")).isEmpty());
    QTRY_VERIFY(f.all(QStringLiteral("galleryPhoto")).size() >= 2);
    // The pager's height is fixed at 420 regardless of the window's width.
    QCOMPARE(pager->height(), 420.0);
    QCOMPARE(pager->property("count").toInt(), 3);
    // Waits for transitions to end so the screenshot shows the settled sheet.
    QVERIFY(waitForStackIdle(f.window.window));
    // The name comes from width, theme and locale, for example 1280, dark and zh_CN give
    // outbound_gallery_1280_dark_zh_CN.png.
    f.window.saveShot(QStringLiteral("outbound_gallery_%1_%2_%3.png")
                          .arg(width)
                          .arg(dark ? "dark" : "light", locale));

    // The last page: the address's picture, not the Base64 one.
    QTest::keyClick(f.window.window, Qt::Key_Right);
    // Two presses from index 0 reach index 2, the last of the three pages.
    QTest::keyClick(f.window.window, Qt::Key_Right);
    QTRY_COMPARE(pager->property("currentIndex").toInt(), 2);
    QTRY_VERIFY(f.all(QStringLiteral("galleryLoading")).isEmpty());
    QCOMPARE(f.overlayItem(QStringLiteral("galleryPosition"))->property("text").toString(),
             QStringLiteral("3 / 3"));
    // On the last page the next button is disabled.
    QVERIFY(!f.overlayItem(QStringLiteral("galleryNext"))->isEnabled());
    // The buttons page without a drag.
    clickItem(f.overlayItem(QStringLiteral("galleryPrevious")));
    // Previous moves back one page, and the position text follows.
    QTRY_COMPARE(pager->property("currentIndex").toInt(), 1);
    QCOMPARE(f.overlayItem(QStringLiteral("galleryPosition"))->property("text").toString(),
             QStringLiteral("2 / 3"));
    clickItem(f.overlayItem(QStringLiteral("galleryNext")));
    QTRY_COMPARE(pager->property("currentIndex").toInt(), 2);
    // Escape closes the gallery and removes the pager.
    QTest::keyClick(f.window.window, Qt::Key_Escape);
    QTRY_VERIFY(!f.overlayItem(QStringLiteral("photoPager")));
    QVERIFY2(f.window.warnings.isEmpty(), qPrintable(f.window.warnings.join('\n')));
  }

  // A photo that was lost shows the broken-image icon beside the one that loads.
  void brokenPhoto() {
    // OUT-20261214-007 has two photos, of which exactly one loads.
    SheetsFixture f(420, false, QStringLiteral("zh_CN"), QStringLiteral("OUT-20261214-007"));
    QVERIFY(f.exposed());
    f.flows->showPhotos();
    QTRY_COMPARE(f.all(QStringLiteral("galleryBroken")).size(), 1);
    QTRY_COMPARE(f.all(QStringLiteral("galleryPhoto")).size(), 1);
    // There is no condition that marks the second page as settled, so a fixed wait precedes the
    // screenshot.
    QTest::keyClick(f.window.window, Qt::Key_Right);
    QTest::qWait(500);
    f.window.saveShot(QStringLiteral("outbound_gallery_broken.png"));
    QVERIFY2(f.window.warnings.isEmpty(), qPrintable(f.window.warnings.join('\n')));
  }

  // The carton sheet of the packed demo picking; a photo taken from it is archived to the carton.
  void cartonSheet_data() { addLayoutThemeLocaleRows(); }
  void cartonSheet() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    SheetsFixture f(width, dark, locale, QStringLiteral("OUT-20261214-006"));
    QVERIFY(f.exposed());

    // Opens the carton sheet for OUT-20261214-006.
    f.flows->showCartonPhotos();
    QTRY_VERIFY(f.overlayItem(QStringLiteral("cartonList")));
    // The picking has two cartons, each with one subtitle.
    QTRY_COMPARE(f.all(QStringLiteral("cartonSubtitle")).size(), 2);
    QStringList subtitles;
    for (QQuickItem* item : f.all(QStringLiteral("cartonSubtitle")))
      subtitles << item->property("text").toString();
    // The first subtitle gives line count and weight, the second only the line count because that
    // carton has no weight.
    QCOMPARE(subtitles, (QStringList{QStringLiteral("2 行 · 1250g"), QStringLiteral("1 行")}));
    QVERIFY(waitForStackIdle(f.window.window));
    f.window.saveShot(QStringLiteral("outbound_cartons_%1_%2_%3.png")
                          .arg(width)
                          .arg(dark ? "dark" : "light", locale));

    // value(1) picks the second carton's camera button, or null if there are fewer than two; the
    // next line catches that.
    QQuickItem* camera = f.all(QStringLiteral("cartonCamera")).value(1);
    QVERIFY(camera);
    f.window.click(camera);
    // The camera page slides in: wait until its button has arrived.
    const auto shootReady = [&f] {
      QQuickItem* shoot = f.overlayItem(QStringLiteral("captureShoot"));
      if (!shoot || !shoot->isEnabled()) return false;
      const QPointF centre = shoot->mapToScene(QPointF(shoot->width() / 2, shoot->height() / 2));
      return centre.x() > 0 && centre.x() < f.window.window->width();
    };
    QTRY_VERIFY(shootReady());
    QVERIFY(waitForStackIdle(f.window.window));
    f.window.click(f.overlayItem(QStringLiteral("captureShoot")));
    // The success message arrives through the connection made in the fixture.
    QTRY_COMPARE(f.window.app->snackBars()->text(), S::of().outboundCartonPhotoSaved());
    QVERIFY(waitForStackIdle(f.window.window));
    f.window.saveShot(QStringLiteral("outbound_cartons_saved_%1_%2_%3.png")
                          .arg(width)
                          .arg(dark ? "dark" : "light", locale));
    // The camera's file is deleted once the photo is saved.
    QVERIFY(!QFile::exists(f.dir.filePath(QStringLiteral("shot.jpg"))));
    // Exactly one upload reached the server.
    QCOMPARE(f.window.client.server().callCount("POST", "/app/v1/attachments"), 1);
    // Escape closes the carton sheet.
    QTest::keyClick(f.window.window, Qt::Key_Escape);
    QTRY_VERIFY(!f.overlayItem(QStringLiteral("cartonList")));
    QVERIFY2(f.window.warnings.isEmpty(), qPrintable(f.window.warnings.join('\n')));
  }
};

QTEST_MAIN(TestOutboundPhotoSheets)
#include "tst_outbound_photo_sheets.moc"
