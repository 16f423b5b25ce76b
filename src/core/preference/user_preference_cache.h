#pragma once

#include <QColor>
#include <optional>

#include "core/preference/theme_mode.h"
#include "core/preference/user_preference.h"

class PreferenceStore;

// The user's preferences (language, theme mode and the rest, one record) and the accent colour,
// over the preference store. A change reloads the stored record first, so changes made one after
// another all survive.
class UserPreferenceCache {
 public:
  explicit UserPreferenceCache(PreferenceStore& preferences);

  // Loads the stored record once at start-up.
  void init() { loadUserPreference(); }

  // Reads "USER_PREFERENCE" (the defaults when there is none), makes it current and returns it.
  UserPreference loadUserPreference();
  // The current record; absent until loaded.
  const std::optional<UserPreference>& userPreference() const { return current_; }
  // Makes `preference` current without storing it.
  void setUserPreference(UserPreference preference);

  // Change one field and store the record. A failing write is logged, not raised: the change
  // holds for this run.
  void setLanguage(const QString& language);
  void setMaterialThemeMode(ThemeMode mode);

  // "light" and "dark" give those; anything else, or no record yet, gives system.
  ThemeMode themeMode() const;
  bool isDarkMode() const { return themeMode() == ThemeMode::dark; }

  // The stored accent colour, or absent when none was chosen.
  std::optional<QColor> seedColorValue() const;
  // Stores the colour as its 32-bit ARGB value; throws PreferenceStoreError when it cannot.
  void setSeedColor(const QColor& color);

 private:
  void store(const UserPreference& preference);

  PreferenceStore& preferences_;
  std::optional<UserPreference> current_;
};
