/*
 * Tests the picking photo gallery without a window: how one downloaded photo becomes something to
 * show, how the list model loads its rows, and how PhotoImageProvider serves images held in a
 * PhotoImageStore. picking_photo_source::of turns PickingPhotoBytes into a QUrl, a decoded QImage
 * or Failed, and the data rows pin down which of these it picks. PickingPhotoGallery is checked
 * with QAbstractItemModelTester against the PhotoRepository fake from photo_test_rig.h, whose
 * bytes, failures and held answers each test sets. loadTask(row) fetches one row. Images the
 * gallery keeps in memory go into the shared store and leave it when the gallery is destroyed,
 * even in the middle of a download.
 */
#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QtTest>

#include "core/widgets/remote_image.h"
#include "features/outbound/domain/outbound_failure.h"
#include "features/outbound/presentation/photos/photo_image_store.h"
#include "features/outbound/presentation/photos/picking_photo_gallery.h"
#include "photo_test_rig.h"
#include "support/session/await_task.h"

namespace {

// A 6 by 4 picture encoded as PNG in memory; the memory rows compare their decoded size against 6
// by 4.
QByteArray pngBytes() {
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return out;
}

// An SVG whose only content is a local file's picture.
QByteArray svgReferencingAFile() {
  return QByteArrayLiteral(
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
      " width='6' height='4'><image xlink:href='file:///etc/hostname' width='6' "
      "height='4'/></svg>");
}

// A null pointer gives nullopt, anything else a Latin-1 string, for filling optional fields of
// PickingPhotoBytes.
std::optional<QString> text(const char* value) {
  return value ? std::optional<QString>(QString::fromLatin1(value)) : std::nullopt;
}

}  // namespace

class TestPickingPhotoGallery : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Each row gives what the server sent and which source must be chosen.
  void sourceOfADownload_data() {
    QTest::addColumn<QString>("address");  // "-" for none
    QTest::addColumn<QString>("base64");   // "-" for none, "png" for a real picture
    QTest::addColumn<QString>("shown");    // the address, "memory" or "failed"
    const QString png = QStringLiteral("png");
    const QString none = QStringLiteral("-");
    // When both are given, the address wins and the bytes are not decoded.
    QTest::newRow("address and bytes: the address")
        << "https://files.example/p/1.jpg" << png << "https://files.example/p/1.jpg";
    QTest::newRow("address only") << "http://127.0.0.1:8080/f/2" << none
                                  << "http://127.0.0.1:8080/f/2";
    QTest::newRow("bytes only: from memory") << none << png << "memory";
    QTest::newRow("neither: broken") << none << none << "failed";
    // Text that is not valid Base64 yields Failed instead of an empty image.
    QTest::newRow("bytes not Base64: broken") << none << "%%%not base64"
                                              << "failed";
    QTest::newRow("Base64 of no picture: broken") << none << "aGVsbG8="
                                                  << "failed";
    // The address comes from the server: a local file or resource is never loaded from it.
    QTest::newRow("local file address: the bytes") << "file:///etc/passwd" << png << "memory";
    QTest::newRow("resource address alone: broken") << "qrc:/secret.png" << none << "failed";
    QTest::newRow("address without host: broken") << "http://" << none << "failed";
    // A vector picture can draw other files: refused, only raster formats are decoded.
    QTest::newRow("SVG bytes: broken") << none << "svg"
                                       << "failed";
  }
  // Maps the table's text onto PickingPhotoBytes: "-" leaves a field unset, "png" and "svg" encode
  // the generated bytes, and any other value goes into fileBase64 as it stands.
  void sourceOfADownload() {
    QFETCH(QString, address);
    QFETCH(QString, base64);
    QFETCH(QString, shown);
    PickingPhotoBytes bytes;
    if (address != QLatin1String("-")) bytes.downloadUrl = address;
    if (base64 == QLatin1String("png"))
      bytes.fileBase64 = QString::fromLatin1(pngBytes().toBase64());
    else if (base64 == QLatin1String("svg"))
      bytes.fileBase64 = QString::fromLatin1(svgReferencingAFile().toBase64());
    else if (base64 != QLatin1String("-"))
      bytes.fileBase64 = base64;

    // Exactly one of the three alternatives is held, and the branches below test for that one.
    const picking_photo_source::Source source = picking_photo_source::of(bytes);
    if (shown == QLatin1String("failed")) {
      QVERIFY(std::holds_alternative<picking_photo_source::Failed>(source));
    } else if (shown == QLatin1String("memory")) {
      QVERIFY(std::holds_alternative<QImage>(source));
      // A memory source is the decoded picture from pngBytes, hence 6 by 4.
      QCOMPARE(std::get<QImage>(source).size(), QSize(6, 4));
    } else {
      QVERIFY(std::holds_alternative<QUrl>(source));
      QCOMPARE(std::get<QUrl>(source), QUrl(shown));
    }
  }

  // Each page loads once and on its own: a failed one does not touch the others, pictures given
  // as bytes stay in memory exactly as long as the gallery.
  void pagesLoadOnceAndIndependently() {
    // Photo 101 has only an address, 102 only bytes, 103 neither, and 104 will fail to download.
    PhotoRepository repository;
    repository.bytes[101].downloadUrl = text("https://files.example/101.jpg");
    repository.bytes[102].fileBase64 = QString::fromLatin1(pngBytes().toBase64());
    auto images = std::make_shared<PhotoImageStore>();
    // The second number of each pair is the photo id that the row reports and downloads.
    const QList<PickingPhoto> photos = {{1, 101}, {2, 102}, {3, 103}, {4, 104}};
    auto gallery = std::make_unique<PickingPhotoGallery>(photos, repository, images);
    // The tester checks the model's consistency on every change for as long as it lives.
    QAbstractItemModelTester tester(gallery.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto at = [&](int row, int role) { return gallery->data(gallery->index(row), role); };

    QCOMPARE(at(2, PickingPhotoGallery::PhotoIdRole).toString(), QStringLiteral("103"));
    // Before loading, a row has no source and is not marked failed.
    QCOMPARE(at(0, PickingPhotoGallery::SourceRole).toUrl(), QUrl());
    QCOMPARE(at(0, PickingPhotoGallery::FailedRole).toBool(), false);

    // Rows 0 to 2 load before any failure is set, so only row 3's download throws.
    for (int row = 0; row < 3; ++row) awaitTask(gallery->loadTask(row));
    repository.failures["downloadPhoto"] = std::make_exception_ptr(OutboundNetworkFailure());
    awaitTask(gallery->loadTask(3));
    // Row 0 was already loaded, so no fifth call appears in repository.calls.
    awaitTask(gallery->loadTask(0));  // already loaded: not fetched again

    QCOMPARE(repository.calls, (QStringList{"downloadPhoto 101", "downloadPhoto 102",
                                            "downloadPhoto 103", "downloadPhoto 104"}));
    // An address is shown through remote_image::viewSource, not as it was received.
    QCOMPARE(at(0, PickingPhotoGallery::SourceRole).toUrl(),
             remote_image::viewSource(QUrl("https://files.example/101.jpg")));
    const QUrl memory = at(1, PickingPhotoGallery::SourceRole).toUrl();
    QCOMPARE(memory.scheme(), QStringLiteral("image"));
    QCOMPARE(memory.host(), PhotoImageStore::kProviderId);
    QCOMPARE(images->image(memory.path().mid(1)).size(), QSize(6, 4));
    QCOMPARE(at(1, PickingPhotoGallery::FailedRole).toBool(), false);
    QCOMPARE(at(2, PickingPhotoGallery::FailedRole).toBool(), true);  // neither
    // A failed download marks only its own row; rows 0 and 1 keep their sources.
    QCOMPARE(at(3, PickingPhotoGallery::FailedRole).toBool(), true);  // download failed

    // Destroying the gallery removes every image it added to the shared store.
    gallery.reset();
    QCOMPARE(images->size(), 0);
  }

  // The gate holds the download's answer until opened, so the gallery is destroyed while the
  // download is still pending and its later answer adds no image.
  void galleryClosedDuringADownloadChangesNothing() {
    PhotoRepository repository;
    repository.bytes[101].fileBase64 = QString::fromLatin1(pngBytes().toBase64());
    AnswerGate download;
    repository.held["downloadPhoto"] = &download;
    auto images = std::make_shared<PhotoImageStore>();
    auto gallery =
        std::make_unique<PickingPhotoGallery>(QList<PickingPhoto>{{1, 101}}, repository, images);
    auto running = gallery->loadTask(0);
    gallery.reset();
    download.open();
    awaitTask(std::move(running));
    QCOMPARE(images->size(), 0);
  }

  // The provider reads the store it shares. It reports the size through the out parameter, and
  // after the key is removed it returns a null image.
  void providerShowsWhatTheStoreHolds() {
    auto store = std::make_shared<PhotoImageStore>();
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString key = store->add(image);
    PhotoImageProvider provider(store);
    QSize size;
    QCOMPARE(provider.requestImage(key, &size, QSize()).size(), QSize(3, 2));
    QCOMPARE(size, QSize(3, 2));
    store->remove(key);
    QVERIFY(provider.requestImage(key, &size, QSize()).isNull());
  }
};

QTEST_MAIN(TestPickingPhotoGallery)
#include "tst_picking_photo_gallery.moc"
