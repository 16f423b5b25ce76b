#include "core/outbox/outbox_op.h"

#include <QJsonValue>
#include <cmath>

namespace {

// Dates beyond this many milliseconds from the epoch cannot be represented.
constexpr double kMaxMs = 8640000000000000.0;
// Whole numbers above this lose precision in a JSON number.
constexpr double kMaxExactInt = 9007199254740992.0;

std::optional<qint64> wholeNumber(const QJsonValue& v, double limit) {
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > limit) return std::nullopt;
  return static_cast<qint64>(d);
}

}  // namespace

void appendJsonString(QByteArray& out, const QString& text) {
  static const char hex[] = "0123456789abcdef";
  const QByteArray utf8 = text.toUtf8();
  out.reserve(out.size() + utf8.size() + 2);
  out.append('"');
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (u < 0x20) {
          out.append("\\u00");
          out.append(hex[u >> 4]);
          out.append(hex[u & 0xf]);
        } else {
          out.append(c);
        }
    }
  }
  out.append('"');
}

QByteArray OutboxOp::toJson() const {
  QByteArray out;
  out.reserve(payload.size() * 2 + kind.size() + 96);
  out.append("{\"id\":");
  appendJsonString(out, id);
  out.append(",\"kind\":");
  appendJsonString(out, kind);
  out.append(",\"payload\":");
  appendJsonString(out, payload);
  out.append(",\"createdAt\":");
  out.append(QByteArray::number(createdAt.toMSecsSinceEpoch()));
  out.append(",\"attempts\":");
  out.append(QByteArray::number(attempts));
  if (userId) {
    // A 64-bit identifier travels as decimal text, never through a double.
    out.append(",\"userId\":");
    appendJsonString(out, QString::number(*userId));
  }
  out.append('}');
  return out;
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
  if (!attempts.isUndefined() && !attempts.isNull()) {
    const auto n = wholeNumber(attempts, kMaxExactInt);
    if (!n) return std::nullopt;
    op.attempts = *n;
  }

  const QJsonValue userId = object.value(QLatin1String("userId"));
  if (!userId.isUndefined() && !userId.isNull()) {
    bool ok = false;
    const qint64 uid = userId.isString() ? userId.toString().toLongLong(&ok) : 0;
    // An owner that cannot be read must not turn the record into anybody's.
    if (!ok) return std::nullopt;
    op.userId = uid;
  }
  return op;
}
