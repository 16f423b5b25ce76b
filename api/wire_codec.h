#pragma once

// The field codecs that every generated message calls: one small function per wire type, so
// that the generated code only names its fields and their keys.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <type_traits>

#include "api/json_writer.h"
#include "api/wire_error.h"

// The members of one enumeration in stored order: their names (for the text form) and their wire
// strings. The generator emits one table per enumeration and an overload `wireEnumTable(E)` that
// finds it.
struct WireEnumTable {
  const char* name;
  const char* const* members;
  const char* const* wires;
  int count;
};

template <class T>
concept WireMessage = requires(const QJsonObject& json, const T& m, JsonWriter& w) {
  { T::fromJson(json) } -> std::same_as<T>;
  m.writeJson(w);
  m.toString();
};

namespace wire {

// --- enumerations ---------------------------------------------------------------------------

// The index of the member whose wire string is `text` (case-sensitive); throws the
// "Unknown <name> value: <text>" error otherwise.
int enumIndex(const WireEnumTable& table, QStringView text);

template <class E>
QString toWire(E value) {
  return QLatin1String(wireEnumTable(value).wires[static_cast<int>(value)]);
}

template <class E>
E fromString(QStringView text) {
  return static_cast<E>(enumIndex(wireEnumTable(E{}), text));
}

// "EnumName.member"; a nested enumeration keeps its "$" ("Message$Enum.member").
template <class E>
QString enumText(E value) {
  const WireEnumTable& t = wireEnumTable(value);
  return QLatin1String(t.name) + QLatin1Char('.') +
         QLatin1String(t.members[static_cast<int>(value)]);
}

// --- reading ---------------------------------------------------------------------------------

[[noreturn]] void throwTypeError(const char* key, const char* expected, const QJsonValue& value);

void readValue(const QJsonValue& v, QString& out, const char* key);
void readValue(const QJsonValue& v, qint64& out, const char* key);
void readValue(const QJsonValue& v, qint32& out, const char* key);
void readValue(const QJsonValue& v, bool& out, const char* key);
void readValue(const QJsonValue& v, QJsonValue& out, const char* key);
const QJsonObject asObject(const QJsonValue& v, const char* key);
QString asString(const QJsonValue& v, const char* key);

template <class E>
requires std::is_enum_v<E>
void readValue(const QJsonValue& v, E& out, const char* key) {
  out = fromString<E>(asString(v, key));
}

template <WireMessage M>
void readValue(const QJsonValue& v, M& out, const char* key) {
  out = M::fromJson(asObject(v, key));
}

template <class T>
void readValue(const QJsonValue& v, QList<T>& out, const char* key) {
  if (!v.isArray()) throwTypeError(key, "array", v);
  const QJsonArray array = v.toArray();
  out.reserve(array.size());
  for (const QJsonValue& element : array) {
    T item{};
    readValue(element, item, key);
    out.append(std::move(item));
  }
}

template <class T>
void readValue(const QJsonValue& v, QMap<QString, T>& out, const char* key) {
  const QJsonObject object = asObject(v, key);
  for (auto it = object.begin(); it != object.end(); ++it) {
    T item{};
    readValue(it.value(), item, key);
    out.insert(it.key(), std::move(item));
  }
}

// A missing key and a JSON null both leave the field unset.
template <class T>
void read(const QJsonObject& json, const char* key, std::optional<T>& out) {
  const QJsonValue v = json.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return;
  T value{};
  readValue(v, value, key);
  out = std::move(value);
}

// --- writing ---------------------------------------------------------------------------------

inline void writeValue(JsonWriter& w, const QString& v) {
  w.string(v);
}
// int64 travels as decimal text so that no JSON reader takes it through a double.
inline void writeValue(JsonWriter& w, qint64 v) {
  w.string(QString::number(v));
}
inline void writeValue(JsonWriter& w, qint32 v) {
  w.number(v);
}
inline void writeValue(JsonWriter& w, bool v) {
  w.boolean(v);
}
inline void writeValue(JsonWriter& w, const QJsonValue& v) {
  w.json(v);
}

template <class E>
requires std::is_enum_v<E>
void writeValue(JsonWriter& w, E v) {
  w.string(toWire(v));
}

template <WireMessage M>
void writeValue(JsonWriter& w, const M& m) {
  m.writeJson(w);
}

template <class T>
void writeValue(JsonWriter& w, const QList<T>& list) {
  w.beginArray();
  for (const T& item : list) writeValue(w, item);
  w.endArray();
}

template <class T>
void writeValue(JsonWriter& w, const QMap<QString, T>& map) {
  w.beginObject();
  for (auto it = map.begin(); it != map.end(); ++it) {
    w.key(it.key());
    writeValue(w, it.value());
  }
  w.endObject();
}

// Writes the key and the value when the field is set.
template <class T>
void write(JsonWriter& w, const char* key, const std::optional<T>& field) {
  if (!field || !w.key(QLatin1String(key))) return;
  writeValue(w, *field);
}

// A list that the request always carries: an unset list is written as an empty array.
template <class T>
void writeAlways(JsonWriter& w, const char* key, const std::optional<QList<T>>& field) {
  if (!w.key(QLatin1String(key))) return;
  if (field)
    writeValue(w, *field);
  else
    writeValue(w, QList<T>{});
}

template <WireMessage M>
QByteArray toJsonText(const M& m, const char* skipKey = nullptr) {
  JsonWriter w;
  if (skipKey) w.skipTopLevelKey(QLatin1String(skipKey));
  m.writeJson(w);
  return w.take();
}

// --- text form -------------------------------------------------------------------------------

inline QString text(const QString& v) {
  return v;
}
inline QString text(qint64 v) {
  return QString::number(v);
}
inline QString text(qint32 v) {
  return QString::number(v);
}
inline QString text(bool v) {
  return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString text(const QJsonValue& v);

template <class E>
requires std::is_enum_v<E> QString text(E v) {
  return enumText(v);
}

template <WireMessage M>
QString text(const M& m) {
  return m.toString();
}

template <class T>
QString text(const QList<T>& list) {
  QStringList parts;
  for (const T& item : list) parts.append(text(item));
  return QLatin1Char('[') + parts.join(QLatin1String(", ")) + QLatin1Char(']');
}

template <class T>
QString text(const QMap<QString, T>& map) {
  QStringList parts;
  for (auto it = map.begin(); it != map.end(); ++it)
    parts.append(it.key() + QLatin1String(": ") + text(it.value()));
  return QLatin1Char('{') + parts.join(QLatin1String(", ")) + QLatin1Char('}');
}

// "Name(field: value, other: null)". Secret fields show "***" whatever they hold.
class TextForm {
 public:
  explicit TextForm(const char* name) : out_(QLatin1String(name) + QLatin1Char('(')) {}

  template <class T>
  TextForm& field(const char* name, const std::optional<T>& value) {
    label(name);
    out_ += value ? text(*value) : QStringLiteral("null");
    return *this;
  }

  template <class T>
  TextForm& secret(const char* name, const std::optional<T>& value) {
    label(name);
    out_ += value ? QStringLiteral("***") : QStringLiteral("null");
    return *this;
  }

  QString done() { return out_ + QLatin1Char(')'); }

 private:
  void label(const char* name) {
    if (!first_) out_ += QLatin1String(", ");
    first_ = false;
    out_ += QLatin1String(name) + QLatin1String(": ");
  }

  QString out_;
  bool first_ = true;
};

// --- hash ------------------------------------------------------------------------------------

template <class T>
size_t hashValue(size_t seed, const T& v);

template <class T>
size_t hashValue(size_t seed, const QList<T>& list) {
  for (const T& item : list) seed = hashValue(seed, item);
  return seed;
}

template <class T>
size_t hashValue(size_t seed, const QMap<QString, T>& map) {
  for (auto it = map.begin(); it != map.end(); ++it)
    seed = hashValue(hashValue(seed, it.key()), it.value());
  return seed;
}

template <class T>
size_t hashValue(size_t seed, const T& v) {
  QtPrivate::QHashCombine combine;
  if constexpr (std::is_enum_v<T>)
    return combine(seed, static_cast<int>(v));
  else if constexpr (std::is_same_v<T, QJsonValue>)
    return combine(seed, static_cast<int>(v.type()));  // unset in practice; equality decides
  else
    return combine(seed, v);
}

template <class T>
size_t hashValue(size_t seed, const std::optional<T>& field) {
  if (!field) return QtPrivate::QHashCombine()(seed, 0);
  return hashValue(QtPrivate::QHashCombine()(seed, 1), *field);
}

template <class... F>
size_t hashFields(size_t seed, const F&... fields) {
  ((seed = hashValue(seed, fields)), ...);
  return seed;
}

}  // namespace wire
