#pragma once

#include <QHash>
#include <QStringList>

#include "core/preference/preference_store.h"

// The preference store in memory, for unit tests. Like the INI store it keeps every value as
// text. Reads or writes can be made to fail; `log` records every write in order ("set KEY",
// "remove KEY").
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool containsKey(const QString& key) const override {
    checkRead(key);
    return values.contains(key);
  }
  std::optional<QString> getString(const QString& key) const override {
    checkRead(key);
    auto it = values.constFind(key);
    if (it == values.constEnd()) return std::nullopt;
    return *it;
  }
  std::optional<qint64> getInt(const QString& key) const override {
    const auto text = getString(key);
    if (!text) return std::nullopt;
    bool ok = false;
    const qint64 v = text->toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
  }
  void setString(const QString& key, const QString& value) override {
    checkWrite(key);
    log << QStringLiteral("set ") + key;
    values.insert(key, value);
  }
  void setInt(const QString& key, qint64 value) override {
    checkWrite(key);
    log << QStringLiteral("set ") + key;
    values.insert(key, QString::number(value));
  }
  void remove(const QString& key) override {
    checkWrite(key);
    log << QStringLiteral("remove ") + key;
    values.remove(key);
  }

  QHash<QString, QString> values;
  QStringList log;
  // Every read / write fails while set; `failingKeys` fails the writes of those keys only.
  bool failReads = false;
  bool failWrites = false;
  QStringList failingKeys;

 private:
  bool fails(bool flag, const QString& key) const { return flag || failingKeys.contains(key); }
  void checkRead(const QString& key) const {
    if (failReads) throw PreferenceStoreError("injected read failure: " + key.toStdString());
  }
  void checkWrite(const QString& key) const {
    if (fails(failWrites, key))
      throw PreferenceStoreError("injected write failure: " + key.toStdString());
  }
};
