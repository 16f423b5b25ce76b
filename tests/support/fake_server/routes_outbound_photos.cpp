#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QPainter>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kFiles = QStringLiteral("files");
const QString kAttachments = QStringLiteral("attachments");
const QString kCartons = QStringLiteral("stockCartons");

// A drawn "photo" of a parcel, so the gallery has something to show. `note` says how it is
// served, so a picture shows which way it came. PNG: the client shows only raster pictures. The
// captions need fonts, which only a GUI application has; the standalone server draws the parcel
// alone.
QByteArray demoPhoto(const QString& picking, int number, const QString& note,
                     const QString& colour) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(QColor(colour));
  {
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x6B, 0x4F, 0x2A), 6));
    painter.setBrush(QColor(0xC8, 0xA2, 0x6B));
    painter.drawRoundedRect(QRect(170, 120, 300, 220), 6, 6);
    painter.fillRect(QRect(300, 120, 40, 220), QColor(0xE8, 0xD5, 0xB0));
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      painter.setPen(Qt::white);
      QFont font(QStringLiteral("sans-serif"));
      font.setPixelSize(30);
      painter.setFont(font);
      painter.drawText(QRect(0, 370, 640, 40), Qt::AlignCenter,
                       QStringLiteral("%1 · %2").arg(picking).arg(number));
      font.setPixelSize(22);
      painter.setFont(font);
      painter.drawText(QRect(0, 415, 640, 36), Qt::AlignCenter, note);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A seeded file carries its content as Base64 ("file", handed out in the download's answer, as
// uploads are), at a public address ("atAddress", drawn differently so a picture shows which way
// it came), both, or neither (a record whose content was lost).
void seedPhoto(FakeStore& store, const QString& pickingId, const QString& pickingNumber, int number,
               bool asBase64, bool atAddress, const QString& colour) {
  QJsonObject file{{"mime", "image/png"},
                   {"sourceFileName", QStringLiteral("%1-%2.png").arg(pickingNumber).arg(number)}};
  if (asBase64)
    file.insert(QStringLiteral("file"),
                QString::fromLatin1(
                    demoPhoto(pickingNumber, number, QStringLiteral("Base64"), colour).toBase64()));
  if (atAddress)
    file.insert(
        QStringLiteral("atAddress"),
        QString::fromLatin1(
            demoPhoto(pickingNumber, number, QStringLiteral("address"), colour).toBase64()));
  const QJsonObject stored = store.insert(kFiles, file);
  store.insert(kAttachments, {{"bizType", "BIZ_STOCK_PICKING"},
                              {"bizId", pickingId},
                              {"fileId", stored.value(QStringLiteral("id")).toString()}});
}

// Photos for two finished pickings in every way a download can come (the others have none), and
// two cartons for the packed picking when it has none.
void seedPhotos(FakeStore& store) {
  if (!store.all(kAttachments).isEmpty()) return;
  seedPhoto(store, "3006", "OUT-20261214-006", 1, false, true, "#2F5D8A");
  seedPhoto(store, "3006", "OUT-20261214-006", 2, true, false, "#3B7A57");
  seedPhoto(store, "3006", "OUT-20261214-006", 3, true, true, "#7A3B5E");
  seedPhoto(store, "3007", "OUT-20261214-007", 1, false, true, "#5A5A7A");
  seedPhoto(store, "3007", "OUT-20261214-007", 2, false, false, "#000000");
  for (const QJsonValue& v : store.all(kCartons))
    if (v.toObject().value(QStringLiteral("pickingId")).toString() == QLatin1String("3006")) return;
  const auto line = [&store](const char* code, int quantity) {
    return QJsonObject{{"id", QString::number(store.nextId())},
                       {"productCode", code},
                       {"quantity", QString::number(quantity)}};
  };
  store.insert(kCartons, {{"pickingId", "3006"},
                          {"boxNo", "BOX-001"},
                          {"grossWeightG", "1250"},
                          {"lines", QJsonArray{line("SKU-3002", 2), line("SKU-4001", 3)}}});
  store.insert(
      kCartons,
      {{"pickingId", "3006"}, {"boxNo", "BOX-002"}, {"lines", QJsonArray{line("SKU-4002", 4)}}});
}

}  // namespace

// Pictures: an upload keeps the Base64 content under a new file id, an attachment binds a file to
// a picking or a carton, and a download gives the content back, as Base64, at a public address
// or both, as the file was seeded.
void installOutboundPhotoRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  seedPhotos(store);

  r.add("PUT", "/app/v1/file/upload", [&store](FakeCall& c) {
    const QJsonObject body = *c.request.jsonBody();
    if (body.value(QStringLiteral("file")).toString().isEmpty())
      return FakeResponse::badRequest(
          {QStringLiteral("文件内容为空"), QStringLiteral("no file content")});
    QJsonObject file = body;
    file.remove(QStringLiteral("id"));
    const QJsonObject stored = store.insert(kFiles, file);
    const QString id = stored.value(QStringLiteral("id")).toString();
    return FakeResponse::json({{"fileId", id}, {"objectName", "demo/" + id}});
  });
  r.add("GET", "/app/v1/file/download", [&store, &server](FakeCall& c) {
    const QString id = c.request.query.queryItemValue(QStringLiteral("fileId"));
    const auto file = store.findBy(kFiles, QStringLiteral("id"), id);
    if (!file) return FakeResponse::notFound({QStringLiteral("文件"), QStringLiteral("file")});
    QJsonObject answer{{"mime", file->value(QStringLiteral("mime"))},
                       {"sourceFileName", file->value(QStringLiteral("sourceFileName"))}};
    if (file->contains(QStringLiteral("file")))
      answer.insert(QStringLiteral("file"), file->value(QStringLiteral("file")));
    if (file->contains(QStringLiteral("atAddress")))
      answer.insert(QStringLiteral("downloadUrl"),
                    server.baseUrl() + QStringLiteral("/demo-files/") + id);
    return FakeResponse::json(answer);
  });
  // Files at an address are public, like those of a file store, which refuses a sign-in token it
  // does not know: the client must not hand its token to an address the server named.
  r.add(
      "GET", "/demo-files/{id}",
      [&store](FakeCall& c) {
        if (!c.request.authorization.isEmpty())
          return FakeResponse::badRequest(
              {QStringLiteral("文件地址不接受登录令牌"),
               QStringLiteral("a file address takes no sign-in token")});
        const auto file = store.findBy(kFiles, QStringLiteral("id"), c.param("id"));
        if (!file || !file->contains(QStringLiteral("atAddress")))
          return FakeResponse::notFound({QStringLiteral("文件"), QStringLiteral("file")});
        FakeResponse picture;
        picture.body =
            QByteArray::fromBase64(file->value(QStringLiteral("atAddress")).toString().toLatin1());
        picture.contentType = file->value(QStringLiteral("mime")).toString().toLatin1();
        return picture;
      },
      true);
  r.add("POST", "/app/v1/attachments", [&store](FakeCall& c) {
    QJsonObject attachment = *c.request.jsonBody();
    const QString fileId = attachment.value(QStringLiteral("fileId")).toString();
    if (!store.findBy(kFiles, QStringLiteral("id"), fileId))
      return FakeResponse::notFound({QStringLiteral("文件"), QStringLiteral("file")});
    attachment.remove(QStringLiteral("id"));
    store.insert(kAttachments, attachment);
    return FakeResponse::json({});
  });
  r.add("GET", "/app/v1/attachments", [&store](FakeCall& c) {
    const QString bizType = c.request.query.queryItemValue(QStringLiteral("bizType"));
    const QString bizId = c.request.query.queryItemValue(QStringLiteral("bizId"));
    QJsonArray items;
    for (const QJsonValue& v : store.all(kAttachments)) {
      const QJsonObject a = v.toObject();
      if (a.value(QStringLiteral("bizType")).toString() == bizType &&
          a.value(QStringLiteral("bizId")).toString() == bizId)
        items.append(a);
    }
    return FakeResponse::json({{"items", items}});
  });
}
