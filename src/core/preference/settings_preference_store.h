#pragma once

#include <QSettings>
#include <memory>

#include "core/preference/preference_store.h"

// The preference store on disk: an INI file, by default "preferences.ini" in the application's
// data folder. Every write is flushed at once and its status checked, so a crash right after a
// write loses nothing and a full or read-only disk surfaces as an error.
class SettingsPreferenceStore final : public PreferenceStore {
 public:
  explicit SettingsPreferenceStore(const QString& filePath = defaultFilePath());

  static QString defaultFilePath();
  QString filePath() const { return settings_->fileName(); }

  bool containsKey(const QString& key) const override;
  std::optional<QString> getString(const QString& key) const override;
  std::optional<qint64> getInt(const QString& key) const override;
  void setString(const QString& key, const QString& value) override;
  void setInt(const QString& key, qint64 value) override;
  void remove(const QString& key) override;

 private:
  // Sets `key` to `value` (removes it when absent) and flushes the file. A flush that fails puts
  // the key back as it was, so a later flush does not write the refused value after all.
  void write(const QString& key, const std::optional<QString>& value);

  std::unique_ptr<QSettings> settings_;
};
