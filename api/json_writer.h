#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QLatin1String>
#include <QString>

// Writes compact JSON text with object keys in the order they are added (a QJsonObject would sort
// them). One key of the outermost object can be left out, which is how a call removes the fields
// that already travel in its path.
class JsonWriter {
 public:
  // Leaves `key` out of the outermost object: key() answers false for it and the caller skips
  // the value.
  void skipTopLevelKey(QLatin1String key) { skip_ = key; }

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  // Starts a member; false when the key is the skipped one (then nothing was written).
  bool key(QLatin1String key);
  // A member whose key is data (a map's key); never skipped.
  void key(QStringView key);
  void string(QStringView text);
  void number(qint64 value);
  void boolean(bool value);
  // A value that is already a JSON value of its own (written in Qt's compact form).
  void json(const QJsonValue& value);

  QByteArray take() { return std::move(out_); }

 private:
  void separate();

  QByteArray out_;
  QLatin1String skip_;
  int depth_ = 0;
  bool first_ = true;
};
