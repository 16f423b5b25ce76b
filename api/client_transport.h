#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <optional>

// The description of one server call: the service (client class name without "Client") and the
// method (the client method's name with its first letter in upper case).
struct TransportMeta {
  QString service;
  QString method;

  bool operator==(const TransportMeta& other) const = default;
  QString toString() const {
    return QStringLiteral("TransportMeta(service: ") + service + QStringLiteral(", method: ") +
           method + QLatin1Char(')');
  }
};

inline size_t qHash(const TransportMeta& meta, size_t seed = 0) {
  return qHashMulti(seed, meta.service, meta.method);
}

// The one way a service client reaches the server. `path` is server-relative ("/app/v1/..."),
// with its query string; `method` is "GET", "POST", "PUT" or "DELETE"; `body` is JSON text or
// absent. Gives the decoded JSON answer; failures are thrown as ApiException.
class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  virtual QCoro::Task<QJsonValue> unary(QString path, QString method,
                                        std::optional<QByteArray> body, TransportMeta meta) = 0;
};
