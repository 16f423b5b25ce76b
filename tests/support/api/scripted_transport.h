#pragma once

#include <qcoro/qcorotimer.h>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <variant>

#include "api/client_transport.h"
#include "core/transport/http/api_exception.h"

// Answers every call with the next scripted answer (an empty object when none is left): a JSON
// value, or an ApiException to throw. Records each call's path, verb and body. With `delayMs`
// every answer waits that long first (on the event loop).
class ScriptedTransport : public ClientTransport {
 public:
  struct Call {
    QString path;
    QString method;
    QJsonObject body;
    std::optional<QByteArray> rawBody;
  };
  using Answer = std::variant<QJsonValue, ApiException>;

  QList<Call> calls;
  QList<Answer> answers;
  int delayMs = 0;

  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta) override {
    calls << Call{path, method, QJsonDocument::fromJson(body.value_or("{}")).object(), body};
    if (delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    Answer next = answers.isEmpty() ? Answer(QJsonObject()) : answers.takeFirst();
    if (auto* e = std::get_if<ApiException>(&next)) throw *e;
    co_return std::get<QJsonValue>(next);
  }
};

// A failed call of the given category, as the HTTP client reports it.
inline ApiException failureOf(ApiExceptionCategory category) {
  return ApiException(std::nullopt, QStringLiteral("scripted"), category);
}
