/*
 * Tests the remote image helpers: decodeRaster takes only raster bytes that decode fully,
 * webAddress takes only http or https addresses with a host, and an engine with remote_image
 * installed shows a view source only when the server's body is raster. The bodies are built in
 * memory as 6 by 4 pictures, so a decoded result can be checked by its size. The view test waits
 * until the Image settles at Ready or Error, then checks that the server saw exactly one request.
 */
#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>

#include "core/widgets/remote_image.h"
#include "support/loopback/loopback_server.h"

namespace {

// Saves a 6 by 4 red picture in the given Qt image format into memory; decodesOnlyRaster checks
// that size after decoding.
QByteArray encoded(const char* format) {
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// An SVG whose picture is a local file's.
QByteArray svgDrawingAFile() {
  return QByteArrayLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
      " width='6' height='4'><image xlink:href='file:///etc/hostname' width='6' height='4'/>"
      "</svg>");
}

// An SVG with no outside reference, so its refusal rests on its format alone and not on a file it
// points to.
QByteArray plainSvg() {
  return QByteArrayLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' width='6' height='4'>"
      "<rect width='6' height='4' fill='red'/></svg>");
}

}  // namespace

// Pictures from the server: web addresses only, raster formats only.
class TestRemoteImage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void decodesOnlyRaster_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("PNG") << encoded("PNG") << true;
    QTest::newRow("JPEG") << encoded("JPEG") << true;
    QTest::newRow("SVG") << plainSvg() << false;
    QTest::newRow("SVG drawing a local file") << svgDrawingAFile() << false;
    QTest::newRow("text") << QByteArray("hello") << false;
    QTest::newRow("nothing") << QByteArray() << false;
    // Only the first 16 bytes of a PNG: the signature is there but the header is cut off, so
    // nothing may decode.
    QTest::newRow("PNG header, then nothing") << encoded("PNG").left(16) << false;
  }
  void decodesOnlyRaster() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decoded);
    const std::optional<QImage> image = remote_image::decodeRaster(bytes);
    QCOMPARE(image.has_value(), decoded);
    // Size is checked only for rows that decoded; 6 by 4 matches what encoded() drew.
    if (image) QCOMPARE(image->size(), QSize(6, 4));
  }

  void webAddressesOnly_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("https") << "https://files.example/a.png" << true;
    QTest::newRow("http, loopback") << "http://127.0.0.1:8080/a" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("resource") << "qrc:/a.png" << false;
    QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
    // The scheme is http but the host is empty, so a web scheme alone is not enough.
    QTest::newRow("no host") << "http:///a.png" << false;
    QTest::newRow("relative") << "/avatars/7" << false;
  }
  void webAddressesOnly() {
    QFETCH(QString, address);
    QFETCH(bool, web);
    QCOMPARE(remote_image::webAddress(address).has_value(), web);
  }

  // An image view fed a view address shows a raster picture from the server and is broken for
  // an SVG behind a web address, as for an address that is not a web address.
  void viewShowsRasterOnly_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("shown");
    QTest::newRow("PNG") << encoded("PNG") << QByteArray("image/png") << true;
    QTest::newRow("SVG") << svgDrawingAFile() << QByteArray("image/svg+xml") << false;
    // A raster content type on an SVG body still fails, so the outcome follows the bytes and not
    // the header the server sends.
    QTest::newRow("SVG named PNG") << plainSvg() << QByteArray("image/png") << false;
  }
  void viewShowsRasterOnly() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, shown);
    LoopbackServer server;
    server.setHandler(
        [&](const LoopbackRequest&) { return LoopbackReply::text(200, body, contentType); });
    QQmlEngine engine;
    remote_image::install(engine);
    QQmlComponent component(&engine);
    // Loading is asynchronous, so the status is polled below instead of read at once.
    component.setData("import QtQuick\nImage { asynchronous: true }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    QVERIFY2(image, qPrintable(component.errorString()));
    // The server answers any path with the row's body, so the address's .png ending says nothing
    // about what arrives.
    image->setProperty("source", remote_image::viewSource(server.url("/avatars/7.png")));
    // Image.Ready is 1, Image.Error is 3.
    QTRY_VERIFY(image->property("status").toInt() == 1 || image->property("status").toInt() == 3);
    QCOMPARE(image->property("status").toInt() == 1, shown);
    // One request in every row: refused bodies were still fetched once, and refused only after
    // they arrived.
    QCOMPARE(server.requestCount(), 1);
  }
};

QTEST_MAIN(TestRemoteImage)
#include "tst_remote_image.moc"
