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

// The stored form of an operation on one record: {"id": id}, a JSON integer (exact above 2^53).
QJsonObject idPayload(qint64 id);

// Whether a failure is a `Failure`: the feature's "the call did not get through".
template <class Failure>
bool failureIs(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Failure&) {
    return true;
  } catch (...) {
    return false;
  }
}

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

// The same for a call that is queued only when `queueOnOffline` is set; a replay from the queue
// clears it, so that a call that fails again is never stored a second time. The call counts as
// not got through when it throws `Unreachable`.
template <class Queued, class Unreachable>
QCoro::Task<void> callOrQueueWhen(bool queueOnOffline, OutboxService& outbox, QString kind,
                                  QJsonObject payload, QCoro::Task<void> call) {
  if (!queueOnOffline) {
    co_await std::move(call);
    co_return;
  }
  co_await callOrQueue<Queued>(outbox, std::move(kind), std::move(payload), std::move(call),
                               &failureIs<Unreachable>);
}

}  // namespace outbox_staging
