#pragma once

#include <QColor>
#include <optional>
#include <variant>

#include "core/preference/theme_mode.h"
#include "core/themes/app_locale.h"

// The first state: made by start-up as light without colour or locale, then published by init()
// with the stored choices.
struct AppThemeInitial {
  ThemeMode themeMode = ThemeMode::light;
  std::optional<QColor> seedColor;
  std::optional<AppLocale> locale;
  bool operator==(const AppThemeInitial&) const = default;
};

// After every change that the user makes.
struct AppThemeModified {
  ThemeMode themeMode = ThemeMode::system;
  QColor seedColor;
  AppLocale locale;
  bool operator==(const AppThemeModified&) const = default;
};

// The user's appearance choices: theme mode, seed colour and language.
using AppThemeState = std::variant<AppThemeInitial, AppThemeModified>;
