/*
 * Reads and writes the JSON form of queued operations. toJson writes the members in a fixed order
 * through JsonWriter. fromJson checks each member's type and rejects the whole record on any
 * mismatch. listFromJson applies fromJson to every element of an array and fails as a whole if any
 * element fails. Numeric members pass through wholeNumber.
 */
#include "core/outbox/outbox_op.h"

#include "api/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <cmath>

namespace {

// Dates beyond this many milliseconds from the epoch cannot be represented.
constexpr double kMaxMs = 8640000000000000.0;
// Whole numbers above this lose precision in a JSON number.
constexpr double kMaxExactInt = 9007199254740992.0;

// Accepts only finite whole doubles within ±limit: 1.5 fails the trunc test, 1e20 exceeds either
// limit, and the text "5" fails isDouble. Both limits are below 2^63, so the cast cannot overflow.
std::optional<qint64> wholeNumber(const QJsonValue& v, double limit) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > limit) return std::nullopt;
  return static_cast<qint64>(d);
}

}  // namespace

QByteArray OutboxOp::toJson() const {
  JsonWriter w;
  w.beginObject();
  w.key(QLatin1String("id"));
  w.string(id);
  w.key(QLatin1String("kind"));
  w.string(kind);
  w.key(QLatin1String("payload"));
  w.string(payload);
  w.key(QLatin1String("createdAt"));
  // Written as milliseconds since the epoch; fromJson rebuilds it in local time.
  w.number(createdAt.toMSecsSinceEpoch());
  w.key(QLatin1String("attempts"));
  w.number(attempts);
  if (userId) {
    // A 64-bit identifier travels as decimal text, never through a double.
    w.key(QLatin1String("userId"));
    w.string(QString::number(*userId));
  }
  w.endObject();
  return w.take();
}

std::optional<OutboxOp> OutboxOp::fromJson(const QJsonObject& object) {
  const QJsonValue id = object.value(QLatin1String("id"));
  const QJsonValue kind = object.value(QLatin1String("kind"));
  const QJsonValue payload = object.value(QLatin1String("payload"));
  if (!id.isString() || !kind.isString() || !payload.isString()) return std::nullopt;
  const auto createdAtMs = wholeNumber(object.value(QLatin1String("createdAt")), kMaxMs);
  if (!createdAtMs) return std::nullopt;

  OutboxOp op;
  op.id = id.toString();
  op.kind = kind.toString();
  op.payload = payload.toString();
  op.createdAt = QDateTime::fromMSecsSinceEpoch(*createdAtMs, Qt::LocalTime);

  const QJsonValue attempts = object.value(QLatin1String("attempts"));
  // A missing or null count leaves 0; any other value that is not a whole number rejects the
  // record.
  if (!attempts.isUndefined() && !attempts.isNull()) {
    const auto n = wholeNumber(attempts, kMaxExactInt);
    if (!n) return std::nullopt;
    op.attempts = *n;
  }

  const QJsonValue userId = object.value(QLatin1String("userId"));
  if (!userId.isUndefined() && !userId.isNull()) {
    bool ok = false;
    // A numeric userId gives ok false and rejects the record, as does text that is not a decimal
    // number.
    const qint64 uid = userId.isString() ? userId.toString().toLongLong(&ok) : 0;
    // An owner that cannot be read must not turn the record into anybody's.
    if (!ok) return std::nullopt;
    op.userId = uid;
  }
  return op;
}

std::optional<QList<OutboxOp>> OutboxOp::listFromJson(const QString& text) {
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
  QList<OutboxOp> ops;
  const QJsonArray array = doc.array();
  ops.reserve(array.size());
  for (const QJsonValue& v : array) {
    // One element that is not an object discards the whole list, not only that element.
    if (!v.isObject()) return std::nullopt;
    auto op = fromJson(v.toObject());
    if (!op) return std::nullopt;
    ops.append(std::move(*op));
  }
  return ops;
}

std::optional<qint64> OutboxOp::idMicros() const {
  bool ok = false;
  // Text that is not base-36 digits, or that overflows qint64, gives ok false, so the result is
  // absent.
  const qint64 v = id.toLongLong(&ok, 36);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}
