#pragma once

#include <QLatin1String>
#include <QStringView>
#include <initializer_list>
#include <optional>

// How the application picks light or dark: following the operating system, or fixed.
enum class ThemeMode { system, light, dark };

// The name under which a mode is stored and shown: "system", "light" or "dark".
inline QLatin1String themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QLatin1String("light");
    case ThemeMode::dark:
      return QLatin1String("dark");
    case ThemeMode::system:
      break;
  }
  return QLatin1String("system");
}

// The mode of one of those names, matched exactly; absent for any other text.
inline std::optional<ThemeMode> themeModeFromName(QStringView name) {
  for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
    if (name == themeModeName(mode)) return mode;
  return std::nullopt;
}
