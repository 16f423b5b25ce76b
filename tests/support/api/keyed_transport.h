#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <optional>

#include "api/client_transport.h"
#include "core/transport/http/api_exception.h"

// A ClientTransport that records every call with its Idempotency-Key and answers from a table
// keyed by "METHOD path" (an empty object otherwise), or fails every call with `failure` while
// it is set. Completes at once. For repositories whose tests answer by route and read the
// idempotency keys; `ScriptedTransport` (scripted_transport.h) answers in call order instead.
class KeyedTransport : public ClientTransport {
 public:
  struct Call {
    QString method;
    QString path;
    QByteArray body;
    QString idempotencyKey;
  };

  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override {
    calls << Call{method, path, body.value_or(QByteArray()), meta.idempotencyKey};
    if (failure) throw *failure;
    co_return answers.value(method + QLatin1Char(' ') + path, QJsonObject());
  }

  // "METHOD path" of every call, in order.
  QStringList lines() const {
    QStringList out;
    for (const Call& call : calls) out << call.method + QLatin1Char(' ') + call.path;
    return out;
  }

  QList<Call> calls;
  QMap<QString, QJsonValue> answers;
  std::optional<ApiException> failure;
};
