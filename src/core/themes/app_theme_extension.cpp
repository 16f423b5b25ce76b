/*
 * Interpolates the extension by passing its single field to SnackBarColor's own lerp, and formats
 * it as text.
 */
#include "core/themes/app_theme_extension.h"

AppThemeExtension AppThemeExtension::lerp(const AppThemeExtension& other, double t) const {
  return {.snackBarColor = snackBarColor.lerp(other.snackBarColor, t)};
}

QString AppThemeExtension::toString() const {
  return QStringLiteral("AppThemeExtension(snackBarColor: %1)").arg(snackBarColor.toString());
}
