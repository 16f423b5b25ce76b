#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <type_traits>

#include "api/client_transport.h"
#include "api/wire_codec.h"

namespace wire {

// Percent-encodes `text` (UTF-8) as one query value or one path segment: every character but
// letters, digits and - _ . ! ~ * ' ( ) is encoded, a space as %20.
QString percentEncode(QStringView text);

// One server call as a service client builds it: path segments and parameters, query items in
// the call's fixed order, the body, then `send`.
class Call {
 public:
  Call(const char* service, const char* method, const char* verb);

  Call& path(const char* literal);
  // A path parameter. A number is written in decimal; a text becomes one percent-encoded
  // segment. Unset, empty, "." and ".." are refused: they would address another resource.
  Call& param(const char* name, const std::optional<qint64>& value);
  Call& param(const char* name, const std::optional<QString>& value);

  // A query item, added only when the value is set.
  Call& query(const char* name, const std::optional<QString>& value);
  Call& query(const char* name, const std::optional<qint64>& value);
  Call& query(const char* name, const std::optional<qint32>& value);
  Call& query(const char* name, const std::optional<bool>& value);
  template <class E>
  requires std::is_enum_v<E> Call& query(const char* name, const std::optional<E>& value) {
    return value ? query(name, std::optional<QString>(toWire(*value))) : *this;
  }

  Call& body(QByteArray json);
  Call& options(const CallOptions& options);

  QString fullPath() const;
  const TransportMeta& meta() const { return meta_; }

  // Sends through the transport; the answer must be a JSON object.
  QCoro::Task<QJsonObject> send(ClientTransport& transport) const;

 private:
  TransportMeta meta_;
  QString verb_;
  QString path_;
  QString query_;
  std::optional<QByteArray> body_;
};

}  // namespace wire
