#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kFiles = QStringLiteral("files");
const QString kAttachments = QStringLiteral("attachments");

}  // namespace

// Pictures: an upload keeps the Base64 content under a new file id, an attachment binds a file to
// a picking or a carton, and a download gives the content back.
void installOutboundPhotoRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();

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
  r.add("GET", "/app/v1/file/download", [&store](FakeCall& c) {
    const QString id = c.request.query.queryItemValue(QStringLiteral("fileId"));
    const auto file = store.findBy(kFiles, QStringLiteral("id"), id);
    if (!file) return FakeResponse::notFound(QStringLiteral("file"));
    return FakeResponse::json({{"file", file->value(QStringLiteral("file"))},
                               {"mime", file->value(QStringLiteral("mime"))},
                               {"sourceFileName", file->value(QStringLiteral("sourceFileName"))}});
  });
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
