/*
 * Helpers for features whose calls may be queued: reading ids out of stored payloads, building
 * those payloads, deriving per-step keys and asking the outbox whether an operation for the same
 * record already waits.
 */
#include "core/outbox/staged_call.h"

#include "core/outbox/outbox_store.h"

namespace outbox_staging {

std::optional<qint64> positiveId(const QJsonObject& payload, const QString& key) {
  const QJsonValue value = payload.value(key);
  if (!value.isDouble()) return std::nullopt;
  // toInteger(0) yields 0 for a number that is not whole, which the check below then refuses: 3.5
  // gives none, 7 gives 7.
  const qint64 id = value.toInteger(0);
  if (id <= 0) return std::nullopt;
  return id;
}

QStringList kindsWaitingFor(const QList<QueuedOperation>& waiting, qint64 id, const QString& key) {
  QStringList kinds;
  for (const QueuedOperation& op : waiting)
    if (positiveId(op.payload, key) == id && !kinds.contains(op.kind)) kinds << op.kind;
  return kinds;
}

QJsonObject idPayload(qint64 id, const QString& number) {
  QJsonObject payload;
  payload.insert(QStringLiteral("id"), id);
  if (!number.isEmpty()) payload.insert(QStringLiteral("number"), number);
  return payload;
}

// The key "abc" and step 2 give "abc.2".
QString stepKey(const QString& operationKey, int step) {
  return operationKey + QLatin1Char('.') + QString::number(step);
}

QCoro::Task<bool> isWaiting(OutboxService& outbox, Operation operation) {
  const QJsonValue id = operation.payload.value(QLatin1String("id"));
  // A record that names no id cannot be matched: nothing counts as the same record.
  if (id.isUndefined()) co_return false;
  co_return co_await outbox.hasPending(operation.kind, [id](const QJsonObject& stored) {
    return stored.value(QLatin1String("id")) == id;
  });
}

}  // namespace outbox_staging
