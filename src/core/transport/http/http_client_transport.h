#pragma once

#include "api/client_transport.h"
#include "core/utilities/logger.h"

class HttpClient;

// The transport of every service client: one call, one request through the HTTP client. Owns
// neither the client nor anything else; the client must outlive it.
class HttpClientTransport : public ClientTransport {
 public:
  explicit HttpClientTransport(HttpClient& client,
                               Logger logger = Logger(QStringLiteral("HttpClientTransport")));

  // Logs "unary <service>.<method> <verb> <path>" (never a header, token or body), sends the
  // request and gives the decoded answer. Failures are thrown as ApiException.
  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override;

 private:
  HttpClient& client_;
  Logger logger_;
};
