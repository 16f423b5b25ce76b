#pragma once

#include <QSettings>

#include "core/preference/preference_store.h"

// The preference store on disk: an INI file, by default "preferences.ini" in the application's
// data folder. Every write is flushed at once and its status checked, so a crash right after a
// write loses nothing and a full or read-only disk surfaces as an error.
class SettingsPreferenceStore final : public PreferenceStore {
 public:
  explicit SettingsPreferenceStore(const QString& filePath = defaultFilePath());

  static QString defaultFilePath();
  QString filePath() const { return settings_.fileName(); }

  bool containsKey(const QString& key) const override;
  std::optional<QString> getString(const QString& key) const override;
  std::optional<qint64> getInt(const QString& key) const override;
  void setString(const QString& key, const QString& value) override;
  void setInt(const QString& key, qint64 value) override;
  void remove(const QString& key) override;

 private:
  void flush(const QString& key);

  QSettings settings_;
};
