#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kFiles = QStringLiteral("files");
const QString kAttachments = QStringLiteral("attachments");
const QString kCartons = QStringLiteral("stockCartons");

// A drawn "photo" of a parcel, so the gallery has something to show. `note` says how it is
// served, so a picture shows which way it came.
QByteArray demoPhoto(const QString& picking, int number, const QString& note,
                     const QString& colour) {
  return QStringLiteral(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\">"
             "<rect width=\"640\" height=\"480\" fill=\"%4\"/>"
             "<rect x=\"170\" y=\"120\" width=\"300\" height=\"220\" rx=\"6\" "
             "fill=\"#C8A26B\" stroke=\"#6B4F2A\" stroke-width=\"6\"/>"
             "<rect x=\"300\" y=\"120\" width=\"40\" height=\"220\" fill=\"#E8D5B0\"/>"
             "<text x=\"320\" y=\"400\" font-size=\"30\" font-family=\"sans-serif\" "
             "text-anchor=\"middle\" fill=\"#FFFFFF\">%1 · %2</text>"
             "<text x=\"320\" y=\"440\" font-size=\"22\" font-family=\"sans-serif\" "
             "text-anchor=\"middle\" fill=\"#FFFFFF\">%3</text></svg>")
      .arg(picking.toHtmlEscaped())
      .arg(number)
      .arg(note.toHtmlEscaped(), colour)
      .toUtf8();
}

// A seeded file carries its content as Base64 ("file", handed out in the download's answer, as
// uploads are), at a public address ("atAddress", drawn differently so a picture shows which way
// it came), both, or neither (a record whose content was lost).
void seedPhoto(FakeStore& store, const QString& pickingId, const QString& pickingNumber, int number,
               bool asBase64, bool atAddress, const QString& colour) {
  QJsonObject file{{"mime", "image/svg+xml"},
                   {"sourceFileName", QStringLiteral("%1-%2.svg").arg(pickingNumber).arg(number)}};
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
      return FakeResponse::badRequest(QStringLiteral("no file content"));
    QJsonObject file = body;
    file.remove(QStringLiteral("id"));
    const QJsonObject stored = store.insert(kFiles, file);
    const QString id = stored.value(QStringLiteral("id")).toString();
    return FakeResponse::json({{"fileId", id}, {"objectName", "demo/" + id}});
  });
  r.add("GET", "/app/v1/file/download", [&store, &server](FakeCall& c) {
    const QString id = c.request.query.queryItemValue(QStringLiteral("fileId"));
    const auto file = store.findBy(kFiles, QStringLiteral("id"), id);
    if (!file) return FakeResponse::notFound(QStringLiteral("file"));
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
          return FakeResponse::badRequest(QStringLiteral("a file address takes no sign-in token"));
        const auto file = store.findBy(kFiles, QStringLiteral("id"), c.param("id"));
        if (!file || !file->contains(QStringLiteral("atAddress")))
          return FakeResponse::notFound(QStringLiteral("file"));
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
      return FakeResponse::notFound(QStringLiteral("file"));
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
