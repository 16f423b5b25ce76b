#pragma once

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <exception>
#include <optional>

#include "core/outbox/outbox_service.h"

namespace outbox_staging {

// The whole number under `key` of a stored payload; absent when it is missing, not a number, not
// whole or not above 0.
std::optional<qint64> positiveId(const QJsonObject& payload,
                                 const QString& key = QStringLiteral("id"));

// Runs one state-changing call that may be deferred. `call` performs it and throws the feature's
// mapped failure. When `shouldQueue(failure)` says the server could not be reached, the operation
// is stored under `kind` with `payload` (unless one of that kind for the same "id" is already
// waiting) and `Queued` is thrown once it is on disk. Every other failure passes out unchanged,
// and nothing is stored. With nobody signed in there is no owner for the record: the call's own
// failure is thrown instead.
template <class Queued, class ShouldQueue>
QCoro::Task<void> callOrQueue(OutboxService& outbox, QString kind, QJsonObject payload,
                              QCoro::Task<void> call, ShouldQueue shouldQueue) {
  std::exception_ptr failure;
  try {
    co_await std::move(call);
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!shouldQueue(failure)) std::rethrow_exception(failure);
  const QJsonValue id = payload.value(QLatin1String("id"));
  const bool waiting = outbox.hasPending(
      kind, [&id](const QJsonObject& stored) { return stored.value(QLatin1String("id")) == id; });
  if (!waiting) {
    try {
      co_await outbox.enqueue(kind, payload);
    } catch (const OutboxNoOwnerError&) {
      std::rethrow_exception(failure);
    }
  }
  throw Queued();
}

}  // namespace outbox_staging
