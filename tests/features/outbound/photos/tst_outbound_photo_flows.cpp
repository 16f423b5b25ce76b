/*
 * Tests of the outbound photo flows over a page controller whose cubit has looked up "OUT-7",
 * which PhotoRepository answers as picking 7. FlowRig adds fake UI steps and an image store to the
 * camera rig's parts, and builds the flows on first use, attached to that controller. The tests
 * cover taking a picture of the picking: which camera is used, the upload, the bind and the page
 * message. They also cover a page that is closed, or that moves to another picking, while the
 * camera is open, a gallery that opens only when there are photos, and a carton sheet that opens
 * with the cartons read and whose model goes when the sheet closes.
 */
#include <QSignalSpy>
#include <QtTest>

#include "features/outbound/domain/outbound_failure.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/outbound/presentation/photos/carton_photo_sheet_model.h"
#include "features/outbound/presentation/photos/outbound_photo_flows.h"
#include "features/outbound/presentation/photos/photo_image_store.h"
#include "l10n/s.h"
#include "photo_test_rig.h"
#include "support/session/await_task.h"
#include "support/widgets/fake_ui_steps.h"

namespace {

// The outbound page's controller with picking 7 being worked on, and the flows over it.
struct FlowRig : PhotoCameraRig {
  FlowRig() {
    parts.ui = &ui;
    parts.images = images;
    // getByNumber takes the text after the last '-', so "OUT-7" becomes picking 7. Every call
    // logged below therefore names 7.
    awaitTask(controller.cubit().lookupByNumber(QStringLiteral("OUT-7")));
  }

  FakeUiSteps ui;
  std::shared_ptr<PhotoImageStore> images = std::make_shared<PhotoImageStore>();
  // The base rig, and with it `repository`, is built before this member, so the cubit is handed an
  // object that already exists.
  OutboundPageController controller{std::make_unique<OutboundCubit>(repository)};
  // Declared after `controller` so that the spy has a live object to connect to.
  QSignalSpy pageMessages{&controller, &OutboundPageController::messageRaised};
  std::unique_ptr<OutboundPhotoFlows> flows;

  // Building the flows only here lets a test change `parts` first, as the carton sheet test does
  // with `parts.ui`.
  OutboundPhotoFlows& made() {
    if (!flows) {
      flows = std::make_unique<OutboundPhotoFlows>(parts);
      flows->setController(&controller);
    }
    return *flows;
  }
};

QList<CameraDescription> camerasNamed(const QList<QByteArray>& ids) {
  QList<CameraDescription> out;
  // The camera's name is its id read as Latin-1 text.
  for (const QByteArray& id : ids) out << CameraDescription{id, QString::fromLatin1(id)};
  return out;
}

}  // namespace

class TestOutboundPhotoFlows : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void picturesOfThePicking_data() {
    QTest::addColumn<QList<QByteArray>>("cameras");
    QTest::addColumn<bool>("takesPicture");
    QTest::addColumn<qint64>("fileId");
    QTest::addColumn<QList<QByteArray>>("opened");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QString>("pageMessage");

    const QList<QByteArray> none;
    QTest::newRow("no camera: said, no page") << none << true << qint64(55) << none << QStringList()
                                              << QStringList{"outboundPhotoFailed"} << QString();
    QTest::newRow("page left without a picture: nothing")
        << QList<QByteArray>{"cam0"} << false << qint64(55) << QList<QByteArray>{"cam0"}
        << QStringList() << QStringList() << QString();
    // Only the first camera's page is opened. A saved picture is reported through the controller's
    // messageRaised signal, not as a toast.
    QTest::newRow("several cameras: the first")
        << QList<QByteArray>{"back", "front"} << true << qint64(55) << QList<QByteArray>{"back"}
        << QStringList{"uploadPhoto", "bindPickingPhoto 7 55"} << QStringList()
        << QString("outboundPhotoSaved");
    // A file id of 0 skips the bind and raises the failure message on the page.
    QTest::newRow("no file id: failed, nothing bound")
        << QList<QByteArray>{"cam0"} << true << qint64(0) << QList<QByteArray>{"cam0"}
        << QStringList{"uploadPhoto"} << QStringList() << QString("outboundPhotoFailed");
  }
  void picturesOfThePicking() {
    QFETCH(QList<QByteArray>, cameras);
    QFETCH(bool, takesPicture);
    QFETCH(qint64, fileId);
    FlowRig rig;
    rig.cameras.cameraList = camerasNamed(cameras);
    rig.takesPicture = takesPicture;
    rig.repository.uploadedFileId = fileId;

    awaitTask(rig.made().takePhotoTask());

    QTEST(rig.opened, "opened");
    QTEST(rig.repository.calls, "calls");
    QTEST(rig.toasts, "toasts");
    QFETCH(QString, pageMessage);
    QStringList messages;
    // Takes the first argument of each messageRaised emission. The expected text is the localized
    // string for the key in the data row.
    for (const QList<QVariant>& m : rig.pageMessages) messages << m.value(0).toString();
    QCOMPARE(messages,
             pageMessage.isEmpty() ? QStringList() : QStringList{S::of().byKey(pageMessage)});
    // The taken picture is a temporary copy: it goes however the upload ended.
    if (!rig.lastFile.isEmpty()) QVERIFY(!QFile::exists(rig.lastFile));
  }

  void pageClosedWhileTheCameraIsOpenUploadsNothing() {
    FlowRig rig;
    AnswerGate page;
    rig.pageGate = &page;
    auto running = rig.made().takePhotoTask();
    // The controller is closed while the camera page waits. When the page answers, nothing is
    // uploaded, yet the picture file is still deleted.
    rig.controller.close();
    page.open();
    awaitTask(std::move(running));
    QCOMPARE(rig.repository.calls, QStringList());
    QVERIFY(!rig.lastFile.isEmpty());
    QVERIFY(!QFile::exists(rig.lastFile));
  }

  // The picture goes to the picking it was taken for, though the page looked another one up
  // while the camera was open.
  void photoGoesToThePickingItWasTakenFor() {
    FlowRig rig;
    rig.cameras.cameraList = camerasNamed({"cam0"});
    rig.repository.uploadedFileId = 55;
    AnswerGate page;
    rig.pageGate = &page;
    auto running = rig.made().takePhotoTask();
    // A second lookup while the camera is open moves the page to OUT-8, but the bind below still
    // names picking 7.
    awaitTask(rig.controller.cubit().lookupByNumber(QStringLiteral("OUT-8")));
    QCOMPARE(rig.controller.workingNumber(), QStringLiteral("OUT-8"));
    page.open();
    awaitTask(std::move(running));
    QCOMPARE(rig.repository.calls, (QStringList{"uploadPhoto", "bindPickingPhoto 7 55"}));
  }

  void galleryOpensOnlyWithPhotos_data() {
    QTest::addColumn<int>("photoCount");
    QTest::addColumn<bool>("listFails");
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QString>("sheetTitle");
    QTest::newRow("empty list: said, no sheet")
        << 0 << false << QStringList{"outboundPhotoEmpty"} << QString();
    QTest::newRow("list fails: said, no sheet")
        << 0 << true << QStringList{"outboundPhotoFailed"} << QString();
    QTest::newRow("two photos: the sheet")
        << 2 << false << QStringList() << S::of().outboundPhotoGalleryTitle("OUT-7", 2);
  }
  void galleryOpensOnlyWithPhotos() {
    QFETCH(int, photoCount);
    QFETCH(bool, listFails);
    QFETCH(QString, sheetTitle);
    FlowRig rig;
    // Photo ids start at 1 and file ids at 100.
    for (int i = 0; i < photoCount; ++i) rig.repository.photos << PickingPhoto{i + 1, 100 + i};
    if (listFails)
      rig.repository.failures["listPhotos"] = std::make_exception_ptr(OutboundNetworkFailure());

    awaitTask(rig.made().showPhotosTask());

    // Every row, the failing ones included, hides the toast exactly once.
    QCOMPARE(rig.hides, 1);  // the toast on screen makes way first
    QCOMPARE(rig.repository.calls.value(0), QStringLiteral("listPhotos 7"));
    QTEST(rig.toasts, "toasts");
    QCOMPARE(rig.ui.sheets.size(), sheetTitle.isEmpty() ? 0 : 1);
    if (!sheetTitle.isEmpty()) {
      QCOMPARE(rig.ui.sheets.first().name, OutboundPhotoFlows::kGallerySheet);
      QCOMPARE(rig.ui.sheets.first().title, sheetTitle);
    }
  }

  void cartonSheetOpensWithTheCartonsRead_data() {
    QTest::addColumn<bool>("listFails");
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QStringList>("sheets");
    QTest::newRow("read fails: said, no sheet")
        << true << QStringList{"outboundCartonPhotoFailed"} << QStringList();
    QTest::newRow("read: the sheet")
        << false << QStringList() << QStringList{OutboundPhotoFlows::kCartonSheet};
  }
  void cartonSheetOpensWithTheCartonsRead() {
    QFETCH(bool, listFails);
    FlowRig rig;
    OpenSheetSteps sheets;
    // Set before made() builds the flows. These steps keep the sheet open until `closing` is
    // opened.
    rig.parts.ui = &sheets;
    rig.repository.cartons = {StockCartonInfo{31, QStringLiteral("BOX-001"), 3, 1250},
                              StockCartonInfo{32, QStringLiteral("BOX-002"), 1, 0}};
    if (listFails)
      rig.repository.failures["listCartons"] = std::make_exception_ptr(OutboundNetworkFailure());

    auto running = rig.made().showCartonPhotosTask();
    // Lets the flow run until it reaches the open sheet or its failure toast; the sheet is still
    // open at the checks below.
    QCoreApplication::processEvents();
    QCOMPARE(rig.repository.calls.value(0), QStringLiteral("listCartons 7"));
    QTEST(rig.toasts, "toasts");
    QTEST(sheets.names, "sheets");
    if (!sheets.names.isEmpty()) {
      QCOMPARE(sheets.titles, QStringList{S::of().outboundCartonPhotosTitle("OUT-7")});
      auto* model = qobject_cast<CartonPhotoSheetModel*>(sheets.model);
      QVERIFY(model);
      QCOMPARE(model->rowCount(), 2);
    }
    sheets.closing.open();
    awaitTask(std::move(running));
    // The QPointer becomes null once the model is destroyed, so this passes only if the flow frees
    // the model after the sheet closes.
    QVERIFY(!sheets.model);  // the sheet's state goes with it
  }
};

QTEST_MAIN(TestOutboundPhotoFlows)
#include "tst_outbound_photo_flows.moc"
