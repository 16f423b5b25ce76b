/*
 * Builds one server call step by step. Path literals and checked parameters append to path_, set
 * query items append to query_, and body and options fill the rest. send then joins path and query
 * and hands them, with the verb, body and meta, to the transport. Each builder returns the same
 * Call so calls chain, and their order is the order in the path.
 */
#include "api/wire_call.h"

#include <QUrl>

#include "api/path_segment.h"

namespace wire {

QString percentEncode(QStringView text) {
  // Qt leaves letters, digits and - . _ ~ as they are, and the extra set adds ! * ' ( ). So "a
  // b/c" gives "a%20b%2Fc", and a "/" cannot split a segment.
  return QString::fromLatin1(QUrl::toPercentEncoding(text.toString(), "!*'()"));
}

Call::Call(const char* service, const char* method, const char* verb)
    : meta_{QLatin1String(service), QLatin1String(method)}, verb_(QLatin1String(verb)) {}

Call& Call::path(const char* literal) {
  path_ += QLatin1String(literal);
  return *this;
}

Call& Call::param(const char* name, const std::optional<qint64>& value) {
  if (!value)
    throw WireError(WireError::Kind::InvalidArgument,
                    QStringLiteral("Path parameter %1 is not set").arg(QLatin1String(name)));
  path_ += QString::number(*value);
  return *this;
}

Call& Call::param(const char* name, const std::optional<QString>& value) {
  if (!value || !isPathSegment(*value))
    throw WireError(WireError::Kind::InvalidArgument,
                    QStringLiteral("Path parameter %1 must name one segment, got \"%2\"")
                        .arg(QLatin1String(name), value.value_or(QString())));
  path_ += percentEncode(*value);
  return *this;
}

Call& Call::query(const char* name, const std::optional<QString>& value) {
  if (!value) return *this;
  // The first item opens with "?" and each later one with "&": query("a", "x") then query("b", 5)
  // give "?a=x&b=5".
  query_ += query_.isEmpty() ? QLatin1Char('?') : QLatin1Char('&');
  query_ += QLatin1String(name) + QLatin1Char('=') + percentEncode(*value);
  return *this;
}

Call& Call::query(const char* name, const std::optional<qint64>& value) {
  return value ? query(name, std::optional<QString>(QString::number(*value))) : *this;
}

Call& Call::query(const char* name, const std::optional<qint32>& value) {
  return value ? query(name, std::optional<QString>(QString::number(*value))) : *this;
}

Call& Call::query(const char* name, const std::optional<bool>& value) {
  return value ? query(name, std::optional<QString>(text(*value))) : *this;
}

Call& Call::body(QByteArray json) {
  body_ = std::move(json);
  return *this;
}

Call& Call::options(const CallOptions& options) {
  // Replaces any earlier key; an empty key sends no header.
  meta_.idempotencyKey = options.idempotencyKey;
  return *this;
}

QString Call::fullPath() const {
  return path_ + query_;
}

QCoro::Task<QJsonObject> Call::send(ClientTransport& transport) const {
  const QJsonValue answer = co_await transport.unary(fullPath(), verb_, body_, meta_);
  // A reply that is an array or a scalar throws a Type WireError naming "(reply)".
  if (!answer.isObject()) throwTypeError("(reply)", "object", answer);
  co_return answer.toObject();
}

}  // namespace wire
