/*
 * Checks that the frame handler reads barcodes from video frames without blocking the caller.
 * handle() returns at once with busy() set, the decoded text arrives later through the detected
 * signal, and then busy() is clear again. One table renders several code formats in different
 * pixel layouts, and the other test shows that frames arriving during a read are dropped.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/camera/multimedia/barcode_frame_handler.h"
#include "support/scan/barcode_images.h"

// Registers the format enum with Qt's meta-type system, which QTest::addColumn and QFETCH need for
// a column of that type.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

// Camera frames read for codes on the reading thread.
class TestBarcodeFrameHandler : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void framesDecodeToTheirTexts_data() {
    QTest::addColumn<ZXing::BarcodeFormat>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("codeSize");
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixelFormat");
    // The square size suits the two-dimensional QR code; the wide, short size suits the linear
    // Code 128 and EAN-13 rows.
    const QSize square(360, 360);
    const QSize bar(600, 160);
    // Each row pairs a format with another pixel layout (planar YUV, packed YUV and two 32-bit RGB
    // byte orders), so several frame conversions are exercised.
    QTest::newRow("qr, nv12") << ZXing::BarcodeFormat::QRCode << "PK/2024/000117" << square
                              << QVideoFrameFormat::Format_NV12;
    QTest::newRow("qr chinese, bgra")
        << ZXing::BarcodeFormat::QRCode << QStringLiteral("库位 A-01-02 拣货单") << square
        << QVideoFrameFormat::Format_BGRA8888;
    QTest::newRow("code 128, yuyv")
        << ZXing::BarcodeFormat::Code128 << "SKU-00042-xl" << bar << QVideoFrameFormat::Format_YUYV;
    QTest::newRow("code 128, argb") << ZXing::BarcodeFormat::Code128 << "ASN20240601" << bar
                                    << QVideoFrameFormat::Format_ARGB8888;
    QTest::newRow("ean-13, nv12") << ZXing::BarcodeFormat::EAN13 << "6901234567892" << bar
                                  << QVideoFrameFormat::Format_NV12;
  }
  void framesDecodeToTheirTexts() {
    QFETCH(ZXing::BarcodeFormat, format);
    QFETCH(QString, text);
    QFETCH(QSize, codeSize);
    QFETCH(QVideoFrameFormat::PixelFormat, pixelFormat);
    const QVideoFrame frame = videoFrame(barcodeImage(format, text, codeSize), pixelFormat);
    // A frame that failed to build would make the decode checks meaningless, so it is checked
    // first.
    QVERIFY(frame.isValid());

    BarcodeFrameHandler handler;
    QSignalSpy detected(&handler, &BarcodeFrameHandler::detected);
    handler.handle(frame);
    // The read runs elsewhere, so handle() has already returned while the read is still in
    // progress.
    QVERIFY(handler.busy());
    QTRY_COMPARE(detected.size(), 1);
    // The signal's one argument is a list of texts; the single code in the frame gives a single
    // entry.
    QCOMPARE(detected.first().first().toStringList(), QStringList{text});
    QVERIFY(!handler.busy());
  }

  // While one frame is read the next is dropped; a frame without a code reports nothing and
  // frees the reader for the next.
  void framesArrivingDuringAReadAreDropped() {
    BarcodeFrameHandler handler;
    QSignalSpy detected(&handler, &BarcodeFrameHandler::detected);
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QVideoFrame empty = videoFrame(blank, QVideoFrameFormat::Format_NV12);
    const QVideoFrame qr = videoFrame(barcodeImage(ZXing::BarcodeFormat::QRCode, "first"),
                                      QVideoFrameFormat::Format_NV12);

    handler.handle(empty);
    handler.handle(qr);  // dropped: the blank frame is still being read
    // Waiting for busy to clear and then a little longer lets any late emission arrive; zero
    // detections shows that the blank frame reported nothing and the QR frame was never read.
    QTRY_VERIFY(!handler.busy());
    QTest::qWait(50);
    QCOMPARE(detected.size(), 0);

    handler.handle(qr);
    QTRY_COMPARE(detected.size(), 1);
    QCOMPARE(detected.first().first().toStringList(), QStringList{"first"});
  }
};

QTEST_GUILESS_MAIN(TestBarcodeFrameHandler)
#include "tst_barcode_frame_handler.moc"
