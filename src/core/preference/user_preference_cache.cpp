/*
 * Keeps the current preference record in current_ and reads or writes it under USER_PREFERENCE.
 * The accent colour is a separate integer under SEED_COLOR, read and written straight through the
 * store.
 */
#include "core/preference/user_preference_cache.h"

#include "core/preference/preference_store.h"
#include "core/utilities/logger.h"

namespace {
const QString kUserPreference = QStringLiteral("USER_PREFERENCE");
const QString kSeedColor = QStringLiteral("SEED_COLOR");
}  // namespace

UserPreferenceCache::UserPreferenceCache(PreferenceStore& preferences)
    : preferences_(preferences) {}

UserPreference UserPreferenceCache::loadUserPreference() {
  const std::optional<QString> text = preferences_.getString(kUserPreference);
  // An empty stored text is treated as no record, giving the defaults without a report from
  // fromJson.
  current_ = text && !text->isEmpty() ? UserPreference::fromJson(*text) : UserPreference{};
  return *current_;
}

void UserPreferenceCache::setUserPreference(UserPreference preference) {
  current_ = std::move(preference);
}

void UserPreferenceCache::setLanguage(const QString& language) {
  // The reload also discards a record made current by setUserPreference but never stored.
  loadUserPreference();
  current_->language = language;
  store(*current_);
}

void UserPreferenceCache::setMaterialThemeMode(ThemeMode mode) {
  loadUserPreference();
  current_->themeMode = themeModeName(mode);
  store(*current_);
}

void UserPreferenceCache::store(const UserPreference& preference) {
  try {
    preferences_.setString(kUserPreference, preference.toJsonText());
  } catch (const PreferenceStoreError& e) {
    fatal(QStringLiteral("cannot store the user preference"), QString::fromStdString(e.what()));
  }
}

ThemeMode UserPreferenceCache::themeMode() const {
  if (!current_) return ThemeMode::system;
  return themeModeFromName(current_->themeMode).value_or(ThemeMode::system);
}

std::optional<QColor> UserPreferenceCache::seedColorValue() const {
  const std::optional<qint64> value = preferences_.getInt(kSeedColor);
  if (!value) return std::nullopt;
  // Alpha, red, green and blue are bits 24-31, 16-23, 8-15 and 0-7.
  return QColor::fromRgba(static_cast<QRgb>(quint64(*value) & 0xFFFFFFFFu));
}

void UserPreferenceCache::setSeedColor(const QColor& color) {
  // rgba() is unsigned 32-bit, so the stored integer is never negative and reads back unchanged.
  preferences_.setInt(kSeedColor, qint64(color.rgba()));
}
