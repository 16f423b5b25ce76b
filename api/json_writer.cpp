/*
 * Builds compact JSON text in one byte buffer, where first_ says whether the next item needs a
 * comma and depth_ counts the open containers. Callers pair begin and end calls and put key before
 * each member's value; string escapes as it copies, and json hands whole Qt values to Qt's own
 * writer.
 */
#include "api/json_writer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void JsonWriter::separate() {
  // A comma goes only between items: first_ is true at the start of a container and right after a
  // key.
  if (!first_) out_.append(',');
  first_ = false;
}

void JsonWriter::beginObject() {
  separate();
  out_.append('{');
  ++depth_;
  first_ = true;
}

void JsonWriter::endObject() {
  out_.append('}');
  --depth_;
  first_ = false;
}

void JsonWriter::beginArray() {
  separate();
  out_.append('[');
  ++depth_;
  first_ = true;
}

void JsonWriter::endArray() {
  out_.append(']');
  --depth_;
  first_ = false;
}

bool JsonWriter::key(QLatin1String key) {
  // depth_ is 1 only inside the outermost object, so a member of the same name in a nested object
  // is still written. Returning before string() leaves no comma or key text behind.
  if (depth_ == 1 && !skip_.isEmpty() && key == skip_) return false;
  this->key(QStringView(QString(key)));
  return true;
}

void JsonWriter::key(QStringView key) {
  string(key);
  out_.append(':');
  // The value that follows belongs to this key: no comma before it.
  first_ = true;
}

void JsonWriter::string(QStringView text) {
  separate();
  out_.append('"');
  const QByteArray utf8 = text.toUtf8();
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out_.append("\\\"");
        break;
      case '\\':
        out_.append("\\\\");
        break;
      case '\n':
        out_.append("\\n");
        break;
      case '\r':
        out_.append("\\r");
        break;
      case '\t':
        out_.append("\\t");
        break;
      case '\b':
        out_.append("\\b");
        break;
      case '\f':
        out_.append("\\f");
        break;
      default:
        if (u < 0x20) {
          static const char hex[] = "0123456789abcdef";
          out_.append("\\u00");
          out_.append(hex[u >> 4]);
          out_.append(hex[u & 0xf]);
        } else {
          out_.append(c);
        }
    }
  }
  out_.append('"');
}

void JsonWriter::number(qint64 value) {
  separate();
  out_.append(QByteArray::number(value));
}

void JsonWriter::boolean(bool value) {
  separate();
  out_.append(value ? "true" : "false");
}

void JsonWriter::json(const QJsonValue& value) {
  separate();
  switch (value.type()) {
    case QJsonValue::Object:
      out_.append(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
      break;
    case QJsonValue::Array:
      out_.append(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
      break;
    default: {
      // Scalars: wrap in an array and strip the brackets, so Qt's own number and string forms
      // are used.
      QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
      // For example 5 becomes "[5]", and mid(1, size - 2) keeps "5".
      out_.append(text.mid(1, text.size() - 2));
    }
  }
}
