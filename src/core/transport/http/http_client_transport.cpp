/*
 * Turns a service client's unary call into one HttpClient request built from its path, verb and
 * body, adds the call's idempotency key as a header, and gives back the decoded JSON of the 2xx
 * answer.
 */
#include "core/transport/http/http_client_transport.h"

#include "core/transport/http/http_client.h"

HttpClientTransport::HttpClientTransport(HttpClient& client, Logger logger)
    : client_(client), logger_(std::move(logger)) {}

QCoro::Task<QJsonValue> HttpClientTransport::unary(QString path, QString method,
                                                   std::optional<QByteArray> body,
                                                   TransportMeta meta) {
  logger_.d(QStringLiteral("unary ") + meta.service + QLatin1Char('.') + meta.method +
            QLatin1Char(' ') + method + QLatin1Char(' ') + path);
  HttpRequestOptions request;
  request.method = std::move(method);
  request.path = std::move(path);
  request.body = std::move(body);
  // A call whose key is empty is sent without an Idempotency-Key header.
  if (!meta.idempotencyKey.isEmpty())
    request.setHeader("Idempotency-Key", meta.idempotencyKey.toUtf8());
  const HttpResponse response = co_await client_.request(std::move(request));
  co_return response.data;
}
