#pragma once

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QHashFunctions>
#include <QJsonValue>
#include <QString>
#include <optional>

// What the caller of a state-changing call adds to it.
struct CallOptions {
  // Sent as the Idempotency-Key header; empty: none. A server that honours it performs the
  // operation once, however often a call with the same key reaches it.
  QString idempotencyKey = {};
};

// The description of one server call: the service (client class name without "Client"), the
// method (the client method's name with its first letter in upper case) and the Idempotency-Key
// it carries (empty: none).
struct TransportMeta {
  QString service;
  QString method;
  QString idempotencyKey = {};

  bool operator==(const TransportMeta& other) const = default;
  QString toString() const {
    return QStringLiteral("TransportMeta(service: ") + service + QStringLiteral(", method: ") +
           method +
           (idempotencyKey.isEmpty() ? QString() : QStringLiteral(", key: ") + idempotencyKey) +
           QLatin1Char(')');
  }
};

inline size_t qHash(const TransportMeta& meta, size_t seed = 0) {
  return qHashMulti(seed, meta.service, meta.method, meta.idempotencyKey);
}

// The one way a service client reaches the server. `path` is server-relative ("/app/v1/..."),
// with its query string; `method` is "GET", "POST", "PUT" or "DELETE"; `body` is JSON text or
// absent; `meta.idempotencyKey`, when set, travels as the Idempotency-Key header. Gives the decoded
// JSON answer; failures are thrown as ApiException.
class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  virtual QCoro::Task<QJsonValue> unary(QString path, QString method,
                                        std::optional<QByteArray> body, TransportMeta meta) = 0;
};
