#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUrlQuery>
#include <functional>
#include <optional>

// One request as the demo server's routes see it.
struct FakeRequest {
  QString method;
  QString path;  // decoded path, without the query
  QUrlQuery query;
  QByteArray body;
  QByteArray authorization;   // the Authorization header as sent
  QByteArray idempotencyKey;  // the Idempotency-Key header as sent; empty when absent

  // The body as a JSON object; an empty body is an empty object; anything else is absent.
  std::optional<QJsonObject> jsonBody() const;
};

// What the server says to a person (a refusal's message): in both languages of the client's
// screens at once, "中文 / English", since the client shows a refusal's words as they are. Every
// refusal is made of one, so none is said in one language alone.
struct FakeSaid {
  FakeSaid() = default;
  FakeSaid(QString chinese, QString english) : zh(std::move(chinese)), en(std::move(english)) {}
  QString zh;
  QString en;
  // Something was said.
  explicit operator bool() const { return !zh.isEmpty() || !en.isEmpty(); }
  QString text() const { return zh + QStringLiteral(" / ") + en; }
};

// What a route answers.
struct FakeResponse {
  int status = 200;
  QByteArray body;
  bool eventStream = false;  // keep the connection open as an event stream
  QByteArray contentType;    // empty: JSON

  static FakeResponse json(const QJsonObject& object, int status = 200);
  // The server's error body: {"code", "reason", "message"}.
  static FakeResponse error(int status, const QString& reason, const FakeSaid& message);
  // "<what>不存在 / <what> not found".
  static FakeResponse notFound(const FakeSaid& what);
  static FakeResponse badRequest(const FakeSaid& message);
};

// The context a route handler works with.
struct FakeCall {
  const FakeRequest& request;
  QHash<QString, QString> params;  // path parameters, decoded
  qint64 userId = 0;               // the signed-in user (0 on public routes)

  QString param(const QString& name) const { return params.value(name); }
  // A path parameter read as an int64 id; absent when it is not a decimal number.
  std::optional<qint64> idParam(const QString& name = QStringLiteral("id")) const;
};

using FakeHandler = std::function<FakeResponse(FakeCall&)>;

// Matches "METHOD /app/v1/things/{id}:action" patterns against requests.
class FakeRouter {
 public:
  // `isPublic` routes are served without a bearer token.
  void add(const QString& method, const QString& pattern, FakeHandler handler,
           bool isPublic = false);

  struct Match {
    const FakeHandler* handler = nullptr;
    QHash<QString, QString> params;
    bool isPublic = false;
    bool pathKnown = false;  // the path matched some route, maybe with another method
  };
  Match match(const QString& method, const QString& encodedPath) const;

 private:
  struct Route;
  QList<std::shared_ptr<Route>> routes_;
};
