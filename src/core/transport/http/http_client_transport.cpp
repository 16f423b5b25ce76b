#include "core/transport/http/http_client_transport.h"

#include "core/transport/http/http_client.h"
#include "core/transport/http/idempotency_scope.h"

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
  // Read before the first suspension: the scope covers only the synchronous start of the call.
  if (const QString key = IdempotencyScope::current(); !key.isEmpty())
    request.setHeader(IdempotencyScope::kHeader, key.toUtf8());
  const HttpResponse response = co_await client_.request(std::move(request));
  co_return response.data;
}
