#include "core/preference/settings_preference_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/utilities/private_files.h"

SettingsPreferenceStore::SettingsPreferenceStore(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

QString SettingsPreferenceStore::defaultFilePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
      .filePath(QStringLiteral("preferences.ini"));
}

bool SettingsPreferenceStore::containsKey(const QString& key) const {
  return settings_->contains(key);
}

std::optional<QString> SettingsPreferenceStore::getString(const QString& key) const {
  const QVariant v = settings_->value(key);
  if (!v.isValid()) return std::nullopt;
  // The INI reader turns an unquoted text with commas into a list; a hand-edited file may hold one.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
  return v.toString();
}

std::optional<qint64> SettingsPreferenceStore::getInt(const QString& key) const {
  // INI keeps every value as text; parsing the text (never through a double) keeps all 64 bits.
  const std::optional<QString> text = getString(key);
  if (!text) return std::nullopt;
  bool ok = false;
  const qint64 value = text->trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

void SettingsPreferenceStore::setString(const QString& key, const QString& value) {
  write(key, value);
}

void SettingsPreferenceStore::setInt(const QString& key, qint64 value) {
  write(key, QString::number(value));
}

void SettingsPreferenceStore::remove(const QString& key) {
  write(key, std::nullopt);
}

void SettingsPreferenceStore::write(const QString& key, const std::optional<QString>& value) {
  // A QSettings never clears its error status: after a failure the file is opened afresh, or
  // every later write would be reported as failed, even one that reaches the disk.
  if (settings_->status() != QSettings::NoError)
    settings_ = std::make_unique<QSettings>(filePath(), QSettings::IniFormat);
  const QVariant previous = settings_->value(key);
  if (value)
    settings_->setValue(key, *value);
  else
    settings_->remove(key);
  // The file is made for the user alone before QSettings writes it (it keeps the permissions of
  // the file it replaces); nothing goes to a folder or file of someone else's, which fails as a
  // refused write.
  const bool own = private_files::makeFolder(QFileInfo(filePath()).absolutePath()) &&
                   private_files::keepFile(filePath());
  if (own) settings_->sync();
  if (!own || settings_->status() == QSettings::AccessError) {
    // The refused value would stay pending in memory and go out with the next flush that
    // succeeds, although the caller was told that it failed.
    if (previous.isValid())
      settings_->setValue(key, previous);
    else
      settings_->remove(key);
    throw PreferenceStoreError(
        QStringLiteral("preference store: cannot write %1 to %2%3")
            .arg(key, filePath(),
                 own ? QString()
                     : QStringLiteral(", which cannot be made or is not this user's own"))
            .toStdString());
  }
  switch (settings_->status()) {
    case QSettings::NoError:
    case QSettings::AccessError:
      return;
    case QSettings::FormatError:
      throw PreferenceStoreError(
          QStringLiteral("preference store: %1 is not a readable settings file")
              .arg(filePath())
              .toStdString());
  }
}
