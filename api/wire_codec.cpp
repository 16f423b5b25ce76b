/*
 * Reads JSON values into typed fields and turns bad ones into WireError. A wrong JSON kind is a
 * Type error, malformed int64 text is a Format error and an unknown enumeration string is an
 * InvalidArgument error, each message naming the key. The int64 reader takes both a whole JSON
 * number and decimal text, matching the writer, which sends int64 as text.
 */
#include "api/wire_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>
#include <limits>

namespace wire {
namespace {

const char* typeName(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Null:
      return "null";
    case QJsonValue::Bool:
      return "bool";
    case QJsonValue::Double:
      return "number";
    case QJsonValue::String:
      return "string";
    case QJsonValue::Array:
      return "array";
    case QJsonValue::Object:
      return "object";
    case QJsonValue::Undefined:
      break;
  }
  return "undefined";
}

// Qt's JSON reader keeps a number that is written as a whole number (and fits 64 bits) as an
// integer; anything else it holds as a double, which an integer field must not go through.
bool isWholeNumber(const QJsonValue& v) {
  return v.isDouble() && v.toVariant().typeId() == QMetaType::LongLong;
}

// Strict decimal text: an optional "-" and digits only, within the 64-bit range.
std::optional<qint64> parseDecimal(QStringView text) {
  const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  // A lone "-" or an empty text has no digits and is refused.
  if (text.size() == start) return std::nullopt;
  for (qsizetype i = start; i < text.size(); ++i)
    if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9')) return std::nullopt;
  bool ok = false;
  const qint64 value = text.toLongLong(&ok, 10);
  // Digits beyond the 64-bit range fail here: "9223372036854775808" is refused,
  // "-9223372036854775808" is kept.
  if (!ok) return std::nullopt;
  return value;
}

[[noreturn]] void throwFormatError(const char* key, const QString& text) {
  throw WireError(WireError::Kind::Format,
                  QStringLiteral("Format error at \"%1\": not a decimal whole number: %2")
                      .arg(QLatin1String(key), text));
}

}  // namespace

int enumIndex(const WireEnumTable& table, QStringView text) {
  // A linear search in table order; the index found is the enumeration's value, which fromString
  // casts back.
  for (int i = 0; i < table.count; ++i)
    if (text == QLatin1String(table.wires[i])) return i;
  throw WireError(WireError::Kind::InvalidArgument,
                  QStringLiteral("Unknown ") + QLatin1String(table.name) +
                      QStringLiteral(" value: ") + text.toString());
}

void throwTypeError(const char* key, const char* expected, const QJsonValue& value) {
  throw WireError(WireError::Kind::Type, QStringLiteral("Type error at \"%1\": expected %2, got %3")
                                             .arg(QLatin1String(key), QLatin1String(expected),
                                                  QLatin1String(typeName(value))));
}

const QJsonObject asObject(const QJsonValue& v, const char* key) {
  if (!v.isObject()) throwTypeError(key, "object", v);
  return v.toObject();
}

QString asString(const QJsonValue& v, const char* key) {
  if (!v.isString()) throwTypeError(key, "string", v);
  return v.toString();
}

void readValue(const QJsonValue& v, QString& out, const char* key) {
  out = asString(v, key);
}

void readValue(const QJsonValue& v, qint64& out, const char* key) {
  // Checked in this order: an integer JSON number, then decimal text, then any other number as a
  // Format error, then any other kind as a Type error.
  if (isWholeNumber(v)) {
    out = v.toInteger();
    return;
  }
  if (v.isString()) {
    const QString raw = v.toString();
    if (auto parsed = parseDecimal(raw)) {
      out = *parsed;
      return;
    }
    throwFormatError(key, raw);
  }
  // A fractional number is shown with 17 significant digits, so 0.1 reads "0.10000000000000001" in
  // the message.
  if (v.isDouble()) throwFormatError(key, QString::number(v.toDouble(), 'g', 17));
  throwTypeError(key, "int64 (number or decimal string)", v);
}

void readValue(const QJsonValue& v, qint32& out, const char* key) {
  if (!isWholeNumber(v)) throwTypeError(key, "whole number", v);
  const qint64 value = v.toInteger();
  // No narrowing: 2147483648 is refused as a Type error.
  if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
    throwTypeError(key, "32-bit whole number", v);
  out = static_cast<qint32>(value);
}

void readValue(const QJsonValue& v, bool& out, const char* key) {
  if (!v.isBool()) throwTypeError(key, "bool", v);
  out = v.toBool();
}

void readValue(const QJsonValue& v, QJsonValue& out, const char*) {
  out = v;
}

QString text(const QJsonValue& v) {
  // A fresh writer has nothing before the value, so the text is exactly the value's compact JSON,
  // with no leading comma.
  JsonWriter w;
  w.json(v);
  return QString::fromUtf8(w.take());
}

}  // namespace wire
