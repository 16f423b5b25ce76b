#include "core/outbox/staged_call.h"

namespace outbox_staging {

std::optional<qint64> positiveId(const QJsonObject& payload, const QString& key) {
  const QJsonValue value = payload.value(key);
  if (!value.isDouble()) return std::nullopt;
  const qint64 id = value.toInteger(0);
  if (id <= 0) return std::nullopt;
  return id;
}

QJsonObject idPayload(qint64 id) {
  QJsonObject payload;
  payload.insert(QStringLiteral("id"), id);
  return payload;
}

}  // namespace outbox_staging
