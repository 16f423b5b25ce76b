#pragma once

#include "core/themes/snack_bar_color.h"

// The theme's own extension: the toast colours, interpolated with the rest of the theme.
struct AppThemeExtension {
  Q_GADGET
  QML_VALUE_TYPE(appThemeExtension)
  Q_PROPERTY(SnackBarColor snackBarColor MEMBER snackBarColor)

 public:
  SnackBarColor snackBarColor;

  AppThemeExtension lerp(const AppThemeExtension& other, double t) const;
  QString toString() const;
  bool operator==(const AppThemeExtension&) const = default;
};
