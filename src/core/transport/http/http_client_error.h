#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>

class ApiException;

// One request as the HTTP client sends it, after the interceptors have seen it.
struct HttpRequestOptions {
  QString method;                  // "GET", "POST", "PUT", "DELETE"
  QString path;                    // server-relative, with its query: "/app/v1/waves?page=1"
  std::optional<QByteArray> body;  // JSON text; none for no body
  QList<QPair<QByteArray, QByteArray>> headers;
  // The access token this request carried (empty: none). An auth failure signs the user out
  // only while this is still the current token.
  QString sentAccessToken;

  QByteArray header(const QByteArray& name) const;
  void setHeader(const QByteArray& name, const QByteArray& value);
};

// An answer that arrived, whatever its status.
struct HttpResponse {
  std::optional<int> statusCode;
  QByteArray reasonPhrase;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // The body decoded as JSON; undefined when it is empty or not JSON.
  QJsonValue data = QJsonValue(QJsonValue::Undefined);
};

// Why a request failed, as far as the classification needs to know.
enum class HttpErrorKind {
  connectTimeout,
  sendTimeout,
  receiveTimeout,
  connectionError,  // refused, reset, closed early, host not found, ...
  badResponse,      // an answer came, but not a usable 2xx one
  cancel,
  unknown,
};

// A failed request: what was sent, the answer if one came, the kind of failure, the client's own
// message, and the ApiException that the error interceptor attached.
struct HttpClientError {
  HttpRequestOptions request;
  std::optional<HttpResponse> response;
  HttpErrorKind kind = HttpErrorKind::unknown;
  std::optional<QString> message;
  std::shared_ptr<const ApiException> error;
};
