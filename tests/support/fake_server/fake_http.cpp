/*
 * Request and response helpers for the fake server, plus its router. FakeRouter::add turns each
 * pattern into an anchored regex with one capture group per {name}. match tries routes in the
 * order they were added and returns the first whose path and method both fit, with the captured
 * segments percent-decoded into params. It sets pathKnown whenever only the path matched, so a
 * caller can tell a wrong method from an unknown path.
 */
#include "support/fake_server/fake_http.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

std::optional<QJsonObject> FakeRequest::jsonBody() const {
  // A body of only whitespace counts as empty and gives an empty object, not absent.
  if (body.trimmed().isEmpty()) return QJsonObject();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

FakeResponse FakeResponse::json(const QJsonObject& object, int status) {
  FakeResponse r;
  r.status = status;
  r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
  return r;
}

FakeResponse FakeResponse::error(int status, const QString& reason, const FakeSaid& message) {
  return json({{"code", status}, {"reason", reason}, {"message", message.text()}}, status);
}

FakeResponse FakeResponse::notFound(const FakeSaid& what) {
  // "退货单不存在", "到货通知单 ASN-1 不存在".
  const bool spaced = !what.zh.isEmpty() && what.zh.back().unicode() < 0x80;
  return error(404, QStringLiteral("NOT_FOUND"),
               {what.zh + (spaced ? QStringLiteral(" 不存在") : QStringLiteral("不存在")),
                what.en + QStringLiteral(" not found")});
}

FakeResponse FakeResponse::badRequest(const FakeSaid& message) {
  return error(400, QStringLiteral("BAD_REQUEST"), message);
}

std::optional<qint64> FakeCall::idParam(const QString& name) const {
  bool ok = false;
  const qint64 v = params.value(name).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return v;
}

struct FakeRouter::Route {
  QString method;
  QRegularExpression pattern;
  QStringList names;
  FakeHandler handler;
  bool isPublic = false;
};

void FakeRouter::add(const QString& method, const QString& pattern, FakeHandler handler,
                     bool isPublic) {
  auto route = std::make_shared<Route>();
  route->method = method;
  route->handler = std::move(handler);
  route->isPublic = isPublic;
  // Parameters match one encoded segment (no "/" and no ":"; a ":" typed by a user arrives
  // percent-encoded, so it never collides with an action suffix).
  static const QRegularExpression param(QStringLiteral("\\{([A-Za-z]+)\\}"));
  QString regex;
  qsizetype last = 0;
  auto it = param.globalMatch(pattern);
  while (it.hasNext()) {
    const auto m = it.next();
    // Literal text between parameters is escaped, so '.', ':' and '/' match only themselves. For
    // example, "/things/{id}:close" matches "/things/42:close" with id "42", but not
    // "/things/4/2:close".
    regex += QRegularExpression::escape(pattern.mid(last, m.capturedStart() - last));
    regex += QStringLiteral("([^/:]+)");
    route->names << m.captured(1);
    last = m.capturedEnd();
  }
  regex += QRegularExpression::escape(pattern.mid(last));
  route->pattern = QRegularExpression(QRegularExpression::anchoredPattern(regex));
  routes_ << route;
}

FakeRouter::Match FakeRouter::match(const QString& method, const QString& encodedPath) const {
  Match result;
  for (const auto& route : routes_) {
    const auto m = route->pattern.match(encodedPath);
    if (!m.hasMatch()) continue;
    result.pathKnown = true;
    if (route->method != method) continue;
    // Points into the shared Route, so the pointer stays valid as long as the router keeps its
    // routes.
    result.handler = &route->handler;
    result.isPublic = route->isPublic;
    for (int i = 0; i < route->names.size(); ++i) {
      result.params.insert(route->names[i], QUrl::fromPercentEncoding(m.captured(i + 1).toUtf8()));
    }
    return result;
  }
  return result;
}
