#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app_router/app_router.h"
#include "core/widgets/scan/camera_capture_page.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/app/qml_page_files.h"
#include "support/camera/fake_camera_facility.h"
#include "support/scan/wedge_scan.h"
#include "support/session/await_task.h"
#include "support/test_registry.h"

namespace {

// The field on a page of its own: what it submitted, in order.
const QByteArray kFieldPage = R"(import QtQuick
import Tarvolt
Item {
    property PageEntry entry
    property var codes: []
    ScanField {
        objectName: "field"
        width: 320
        focus: true
        label: "code"
        router: entry.router
        onSubmitted: code => codes = codes.concat([code])
    }
}
)";

// The field between two buttons, as a page holds it among its controls.
const QByteArray kFieldAmongButtonsPage = R"(import QtQuick
import QtQuick.Controls
import Tarvolt
Column {
    property PageEntry entry
    Button { objectName: "before"; text: "before" }
    ScanField {
        objectName: "field"
        width: 320
        label: "code"
        camera: false
        router: entry.router
    }
    Button { objectName: "after"; text: "after" }
}
)";

// The application's window over a router without sign-in rules, showing `first` at "/login",
// with the real scan page unless `scanPage` replaces it; camera pages get the fake cameras.
struct Views {
  explicit Views(const QUrl& first, const QUrl& scanPage = {}) {
    auto owned = std::make_unique<FakeCameraFacility>();
    cameras = owned.get();
    registry->registerSingleton<CameraFacility>(std::move(owned));
    const PageBinding* realScan = PageBindings::application().find("scan");
    bindings.add("login", {first, {}, {}, {}, {}});
    bindings.add("scan", scanPage.isValid() ? PageBinding{scanPage, {}, {}, {}, {}} : *realScan);
    // The capture page is bound under its document's name.
    const QString capture = camera_capture_page::document().fileName().section('.', 0, 0);
    bindings.add(capture, *PageBindings::application().find(capture));
    AppRouter::Options options;
    options.redirect = [](const QString&) { return std::optional<QString>(); };
    options.bindings = &bindings;
    options.initialLocation = QStringLiteral("/login");
    router = std::make_unique<AppRouter>(options);
    main = std::make_unique<MainWindow>(*router);
    QObject::connect(&main->engine, &QQmlEngine::warnings, &main->engine,
                     [this](const QList<QQmlError>& list) {
                       for (const QQmlError& e : list) warnings << e.toString();
                     });
  }
  QQuickItem* item(const QString& name) const {
    return itemNamed(main->window->contentItem(), name, true);
  }
  // Whether the view of the root stack is still moving pages.
  bool rootViewBusy() const {
    QList<QQuickItem*> items{main->window->contentItem()};
    while (!items.isEmpty()) {
      QQuickItem* item = items.takeFirst();
      if (item->property("stack").value<PageStack*>() == router->rootStack())
        return item->property("busy").toBool();
      items += item->childItems();
    }
    return true;
  }
  // Clicks the item once the page that holds it has slid into place.
  void click(const QString& name) const {
    QQuickItem* target = item(name);
    QVERIFY2(target, qPrintable(name));
    auto centre = [target] {
      return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    };
    QTRY_VERIFY(QRect(QPoint(), main->window->size()).contains(centre()));
    QTRY_VERIFY(!rootViewBusy());
    QTest::mouseClick(main->window, Qt::LeftButton, {}, centre());
  }

  ScopedTestRegistry registry;
  FakeCameraFacility* cameras = nullptr;
  PageBindings bindings;
  std::unique_ptr<AppRouter> router;
  std::unique_ptr<MainWindow> main;
  QStringList warnings;
};

}  // namespace

class TestScanViews : public QObject {
  Q_OBJECT

  QmlPageFiles files_;
  QUrl page(const char* name, const QByteArray& text) { return files_.page(name, text); }

 private Q_SLOTS:
  // Enter submits the text as it is and keeps the focus (a hardware scanner goes on typing);
  // the camera's code replaces the text and is submitted once; leaving the scan page without a
  // code changes nothing.
  void scanFieldSubmits_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("viaCamera");
    QTest::addColumn<QVariant>("scanned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("enter on empty") << QByteArray() << false << QVariant() << "" << QStringList{""};
    QTest::newRow("enter untrimmed")
        << QByteArray(" PK-1 ") << false << QVariant() << " PK-1 " << QStringList{" PK-1 "};
    QTest::newRow("camera code replaces") << QByteArray("abc") << true << QVariant("PK/2024/7")
                                          << "PK/2024/7" << QStringList{"PK/2024/7"};
    QTest::newRow("back without code")
        << QByteArray("abc") << true << QVariant() << "abc" << QStringList{};
    QTest::newRow("empty code") << QByteArray("abc") << true << QVariant("") << "abc"
                                << QStringList{};
  }
  void scanFieldSubmits() {
    QFETCH(QByteArray, typed);
    QFETCH(bool, viaCamera);
    QFETCH(QVariant, scanned);
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    Views v(page("FieldPage.qml", kFieldPage),
            page("Stub.qml", "import QtQuick\nItem { property var entry }\n"));
    QQuickWindow* window = v.main->window;
    QTRY_VERIFY(v.item("field"));
    QQuickItem* field = v.item("field");
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window, kWaitMs));
    field->forceActiveFocus();
    // Typed by hand: a scan would replace the text whole.
    typeAsPerson(window, QString::fromLatin1(typed));
    if (!viaCamera) {
      QTest::keyClick(window, Qt::Key_Return);
      QVERIFY(field->hasActiveFocus());
    } else {
      v.click("scanFieldCamera");
      QTRY_COMPARE(v.router->top()->name(), QStringLiteral("scan"));
      v.router->maybePop(scanned);
      QTRY_VERIFY(field->hasActiveFocus());
    }
    QTRY_COMPARE(field->property("text").toString(), text);
    QTest::qWait(20);
    QCOMPARE(field->parentItem()->property("codes").toStringList(), codes);
    QCOMPARE(v.warnings, QStringList());
  }

  // Reached by Tab either way, the field selects the code it holds, so the next code typed
  // replaces it instead of being glued onto it.
  void tabIntoFieldSelectsItsCode_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << "before" << int(Qt::Key_Tab);
    QTest::newRow("Shift+Tab") << "after" << int(Qt::Key_Backtab);
  }
  void tabIntoFieldSelectsItsCode() {
    QFETCH(QString, from);
    QFETCH(int, key);
    Views v(page("FieldAmongButtons.qml", kFieldAmongButtonsPage));
    QQuickWindow* window = v.main->window;
    QTRY_VERIFY(v.item("field"));
    QQuickItem* field = v.item("field");
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window, kWaitMs));
    field->forceActiveFocus();
    typeAsPerson(window, QStringLiteral("SKU-1003"));
    QTRY_COMPARE(field->property("text").toString(), QString("SKU-1003"));
    v.item(from)->forceActiveFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!field->hasActiveFocus());
    QTest::keyClick(window, Qt::Key(key));
    QTRY_VERIFY(field->hasActiveFocus());
    QTRY_COMPARE(field->property("selectedText").toString(), QString("SKU-1003"));
    typeAsPerson(window, QStringLiteral("SKU-1004"));
    QTRY_COMPARE(field->property("text").toString(), QString("SKU-1004"));
    QCOMPARE(v.warnings, QStringList());
  }

  // Both camera pages without a camera: they say so (and give no aiming hint) and their close
  // button leaves them with no result.
  void pagesWithoutACamera_data() {
    QTest::addColumn<bool>("capturePage");
    QTest::newRow("scan") << false;
    QTest::newRow("capture") << true;
  }
  void pagesWithoutACamera() {
    QFETCH(bool, capturePage);
    Views v(page("Plain.qml", "import QtQuick\nItem { property var entry }\n"));
    v.cameras->cameraList.clear();
    QTRY_COMPARE(v.router->rootStack()->depth(), 1);
    auto pushed = capturePage ? v.router->pushPage(camera_capture_page::document())
                              : v.router->pushForResult("/scan");
    QTRY_VERIFY(v.item(capturePage ? "captureUnavailable" : "scanUnavailable"));
    QVERIFY(!v.item("scanHint"));  // no aiming hint without a camera
    // With TARVOLT_SCREENSHOT_DIR set, a picture of the page for a look by eye.
    const QString shots = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
      QTRY_VERIFY(!v.rootViewBusy());
      const QString name = capturePage ? "capture_no_camera" : "scan_no_camera";
      v.main->window->grabWindow().save(QDir(shots).filePath(name + ".png"));
      v.main->window->resize(420, 800);
      QTest::qWait(50);
      v.main->window->grabWindow().save(QDir(shots).filePath(name + "_narrow.png"));
    }
    v.click("cameraNoticeClose");
    QCOMPARE(awaitTask(std::move(pushed)), QVariant());
    QCOMPARE(v.router->rootStack()->depth(), 1);
    QCOMPARE(v.warnings, QStringList());
  }

  // Either camera page makes its preview only for a camera it found, and that camera gets the
  // preview's frames; without a camera it never makes one, since a preview stalls the window.
  void previewOnlyForAFoundCamera_data() {
    QTest::addColumn<bool>("capturePage");
    QTest::addColumn<bool>("hasCamera");
    QTest::newRow("scan, camera") << false << true;
    QTest::newRow("scan, none") << false << false;
    QTest::newRow("capture, camera") << true << true;
    QTest::newRow("capture, none") << true << false;
  }
  void previewOnlyForAFoundCamera() {
    QFETCH(bool, capturePage);
    QFETCH(bool, hasCamera);
    Views v(page("Plain.qml", "import QtQuick\nItem { property var entry }\n"));
    if (!hasCamera) v.cameras->cameraList.clear();
    QTRY_COMPARE(v.router->rootStack()->depth(), 1);
    const QVariant camera =
        hasCamera ? QVariant::fromValue(v.cameras->cameraList.first()) : QVariant();
    auto pushed = capturePage ? v.router->pushPage(camera_capture_page::document(), camera)
                              : v.router->pushForResult("/scan");
    if (hasCamera) {
      QTRY_VERIFY(v.cameras->last && v.cameras->last->sink);
    } else {
      QTRY_VERIFY(v.item(capturePage ? "captureUnavailable" : "scanUnavailable"));
      QTest::qWait(100);
    }
    bool previewMade = false;
    QList<QQuickItem*> items{v.main->window->contentItem()};
    while (!items.isEmpty()) {
      QQuickItem* item = items.takeFirst();
      previewMade = previewMade || item->inherits("QQuickVideoOutput");
      items += item->childItems();
    }
    QCOMPARE(previewMade, hasCamera);
    v.router->maybePop();
    QCOMPARE(awaitTask(std::move(pushed)), QVariant());
    QCOMPARE(v.warnings, QStringList());
  }

  // The capture page's shoot button returns the camera's file.
  void capturePageShoots() {
    Views v(page("Plain.qml", "import QtQuick\nItem { property var entry }\n"));
    v.cameras->configure = [](FakeCameraController& c) { c.pictureFile = "/tmp/shot.jpg"; };
    auto taken = camera_capture_page::open(*v.router, v.cameras->cameraList.first());
    QTRY_VERIFY(v.item("captureShoot") && v.item("captureShoot")->isEnabled());
    QVERIFY(!v.item("captureUnavailable"));
    v.click("captureShoot");
    QCOMPARE(awaitTask(std::move(taken)), std::optional<QString>("/tmp/shot.jpg"));
    QCOMPARE(v.warnings, QStringList());
  }
};

QTEST_MAIN(TestScanViews)
#include "tst_scan_views.moc"
