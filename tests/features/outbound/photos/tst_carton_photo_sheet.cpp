/*
 * Tests of the carton photo sheet model over PhotoCameraRig's fake repository and camera page.
 * They cover the subtitle text for a carton's lines and weight, the rule that only one carton
 * shoots at a time, what happens with no camera or no picture, and what a flow still does once its
 * sheet is gone. An AnswerGate holds the upload or the camera page, so a test can read the button
 * states or destroy the model mid-flow, then open the gate and await the task. The tests check the
 * repository's call log, the toasts and that the picture file is deleted.
 */
#include <QAbstractItemModelTester>
#include <QtTest>

#include "features/outbound/domain/outbound_failure.h"
#include "features/outbound/presentation/photos/carton_photo_sheet_model.h"
#include "photo_test_rig.h"
#include "support/session/await_task.h"

namespace {

// Cartons 31, 32 and 33 in rows 0 to 2, so row 1's bind reads "bindCartonPhoto 32 …". The last two
// fields are the line count and the grams, as the subtitle test shows.
QList<StockCartonInfo> threeCartons() {
  return {StockCartonInfo{31, QStringLiteral("BOX-001"), 3, 1250},
          StockCartonInfo{32, QStringLiteral("BOX-002"), 1, 0},
          StockCartonInfo{33, QStringLiteral("箱-003"), 2, 1}};
}

// The camera buttons' states, row by row: "busy", "on" or "off".
QStringList buttons(const CartonPhotoSheetModel& model) {
  QStringList out;
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex at = model.index(row);
    // BusyRole is checked first, so a busy row reads "busy" whatever CanShootRole says.
    if (model.data(at, CartonPhotoSheetModel::BusyRole).toBool())
      out << QStringLiteral("busy");
    else
      out << (model.data(at, CartonPhotoSheetModel::CanShootRole).toBool() ? QStringLiteral("on")
                                                                           : QStringLiteral("off"));
  }
  return out;
}

}  // namespace

class TestCartonPhotoSheet : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void subtitle_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("grams");
    QTest::addColumn<QString>("subtitle");
    // Weights of 0 or below leave the weight out; any positive weight, even 1g, is shown after " ·
    // ".
    QTest::newRow("weight 0: lines only") << 3 << qint64(0) << QStringLiteral("3 行");
    QTest::newRow("weight 1: shown") << 3 << qint64(1) << QStringLiteral("3 行 · 1g");
    QTest::newRow("weight 1250") << 3 << qint64(1250) << QStringLiteral("3 行 · 1250g");
    QTest::newRow("negative weight: lines only") << 0 << qint64(-5) << QStringLiteral("0 行");
  }
  void subtitle() {
    QFETCH(int, lines);
    QFETCH(qint64, grams);
    QTEST(CartonPhotoSheetModel::subtitle(StockCartonInfo{1, QStringLiteral("B"), lines, grams}),
          "subtitle");
  }

  // While one carton uploads, its row shows progress and the others wait; afterwards every
  // button is back, whatever the outcome. A missing file id is a failure and binds nothing.
  void oneBusyCartonAtATime_data() {
    // An empty string means no call fails.
    QTest::addColumn<QString>("failing");  // the call that fails, or ""
    QTest::addColumn<qint64>("fileId");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("toast");
    QTest::newRow("archived") << QString() << qint64(55)
                              << QStringList{"uploadPhoto", "bindCartonPhoto 32 55"}
                              << "outboundCartonPhotoSaved";
    QTest::newRow("upload fails") << "uploadPhoto" << qint64(55) << QStringList{"uploadPhoto"}
                                  << "outboundCartonPhotoFailed";
    QTest::newRow("bind fails") << "bindCartonPhoto" << qint64(55)
                                << QStringList{"uploadPhoto", "bindCartonPhoto 32 55"}
                                << "outboundCartonPhotoFailed";
    // The upload succeeds but returns file id 0. That counts as a failure, so no bind follows and
    // the failure toast is said.
    QTest::newRow("file id 0") << QString() << qint64(0) << QStringList{"uploadPhoto"}
                               << "outboundCartonPhotoFailed";
  }
  void oneBusyCartonAtATime() {
    QFETCH(QString, failing);
    QFETCH(qint64, fileId);
    PhotoCameraRig rig;
    rig.repository.uploadedFileId = fileId;
    if (!failing.isEmpty())
      rig.repository.failures[failing] = std::make_exception_ptr(OutboundNetworkFailure());
    AnswerGate upload;
    // The upload waits on this gate, which keeps row 1 busy for the checks that follow.
    rig.repository.held["uploadPhoto"] = &upload;
    CartonPhotoSheetModel model(threeCartons(), rig.parts);
    // Checks the model's rows and change signals for consistency throughout the test and reports
    // problems as QtTest failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(buttons(model), (QStringList{"on", "on", "on"}));

    // Row 1 is carton 32. The next check shows the task has already passed the camera and is
    // waiting on the held upload.
    auto running = model.takePhotoTask(1);
    QCOMPARE(buttons(model), (QStringList{"off", "busy", "off"}));
    // This finishes without opening the camera, so `opened` stays at 1.
    awaitTask(model.takePhotoTask(0));  // another carton's button is ignored meanwhile
    QCOMPARE(rig.opened.size(), 1);
    upload.open();
    awaitTask(std::move(running));

    QCOMPARE(buttons(model), (QStringList{"on", "on", "on"}));
    QTEST(rig.repository.calls, "calls");
    QFETCH(QString, toast);
    QCOMPARE(rig.toasts, QStringList{toast});
    // The picture file is deleted on every outcome: saved, failed or id 0.
    QVERIFY(!QFile::exists(rig.lastFile));
  }

  void withoutAPictureNothingHappens_data() {
    QTest::addColumn<bool>("hasCamera");
    QTest::addColumn<QStringList>("toasts");
    QTest::newRow("no camera: said, no page") << false << QStringList{"outboundPhotoFailed"};
    QTest::newRow("page left without a picture: silent") << true << QStringList();
  }
  void withoutAPictureNothingHappens() {
    QFETCH(bool, hasCamera);
    PhotoCameraRig rig;
    rig.takesPicture = false;
    // An empty camera list means no camera; with the rig's default list the page opens once.
    if (!hasCamera) rig.cameras.cameraList.clear();
    CartonPhotoSheetModel model(threeCartons(), rig.parts);
    awaitTask(model.takePhotoTask(0));
    QCOMPARE(rig.opened.size(), hasCamera ? 1 : 0);
    QTEST(rig.toasts, "toasts");
    QCOMPARE(rig.repository.calls, QStringList());
    QCOMPARE(buttons(model), (QStringList{"on", "on", "on"}));
  }

  void severalCamerasUseTheFirst() {
    PhotoCameraRig rig;
    // The first camera, "back", is used. Row 2 is carton 33, hence "bindCartonPhoto 33 55".
    rig.cameras.cameraList = {{"back", QStringLiteral("Back")}, {"front", QStringLiteral("Front")}};
    CartonPhotoSheetModel model(threeCartons(), rig.parts);
    awaitTask(model.takePhotoTask(2));
    QCOMPARE(rig.opened, QList<QByteArray>{"back"});
    QCOMPARE(rig.repository.calls, (QStringList{"uploadPhoto", "bindCartonPhoto 33 55"}));
  }

  // Closing the sheet does not stop an upload that started: the photo is still archived, and
  // nothing is said.
  void sheetClosedDuringAnUploadShowsNothing() {
    PhotoCameraRig rig;
    AnswerGate upload;
    rig.repository.held["uploadPhoto"] = &upload;
    auto model = std::make_unique<CartonPhotoSheetModel>(threeCartons(), rig.parts);
    auto running = model->takePhotoTask(0);
    // The model is destroyed while the upload is held. The task still binds carton 31 afterwards,
    // but no toast is said.
    model.reset();
    upload.open();
    awaitTask(std::move(running));
    QCOMPARE(rig.repository.calls, (QStringList{"uploadPhoto", "bindCartonPhoto 31 55"}));
    QCOMPARE(rig.toasts, QStringList());
    QVERIFY(!QFile::exists(rig.lastFile));
  }

  void sheetClosedWhileTheCameraIsOpenUploadsNothing() {
    PhotoCameraRig rig;
    AnswerGate page;
    rig.pageGate = &page;
    auto model = std::make_unique<CartonPhotoSheetModel>(threeCartons(), rig.parts);
    auto running = model->takePhotoTask(0);
    // The model is destroyed while the camera page is open. The page still writes a picture
    // (lastFile is set), but nothing is uploaded and the file is deleted.
    model.reset();
    page.open();
    awaitTask(std::move(running));
    QCOMPARE(rig.repository.calls, QStringList());
    QVERIFY(!rig.lastFile.isEmpty());
    QVERIFY(!QFile::exists(rig.lastFile));
  }
};

QTEST_MAIN(TestCartonPhotoSheet)
#include "tst_carton_photo_sheet.moc"
