#include "core/notifications/app_notification.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QVariant>
#include <cmath>

namespace {

// Whether a JSON value is a number equal to `id`. Integers keep all 64 bits when parsed, so they
// are compared exactly; a fractional or huge double never equals an id by rounding.
bool numberEquals(const QJsonValue& value, qint64 id) {
  if (!value.isDouble()) return false;
  const QVariant v = value.toVariant();
  if (v.typeId() == QMetaType::LongLong) return v.toLongLong() == id;
  const double d = value.toDouble();
  // 2^63 is exactly representable; anything at or above it cannot equal a qint64.
  if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 ||
      d >= 9223372036854775808.0)
    return false;
  return static_cast<qint64>(d) == id;
}

QString textOf(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
      const QVariant v = value.toVariant();
      if (v.typeId() == QMetaType::LongLong) return QString::number(v.toLongLong());
      return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Array:
      return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
      return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
      break;
  }
  return QString();
}

}  // namespace

AppNotification AppNotification::fromPayload(const QJsonObject& payload) {
  return AppNotification{textOf(payload.value(QLatin1String("title"))), 0};
}

bool notificationAccepts(const QJsonObject& payload, qint64 userId) {
  const QJsonValue ids = payload.value(QLatin1String("userIds"));
  if (!ids.isArray()) return true;
  const QJsonArray list = ids.toArray();
  if (list.isEmpty()) return true;
  for (const QJsonValue& element : list)
    if (numberEquals(element, userId)) return true;
  return false;
}
