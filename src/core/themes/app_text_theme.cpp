#include "core/themes/app_text_theme.h"

namespace {
AppTextStyle style(double size, int weight, double height, const QColor& color) {
  return {size, weight, height, 0.0, color};
}
}  // namespace

AppTextTheme appTextTheme(const ColorScheme& scheme) {
  const QColor c = scheme.onSurface;
  return {
      style(32, 600, 1.1, c),   // displayLarge
      style(28, 600, 1.1, c),   // displayMedium
      style(24, 600, 1.15, c),  // displaySmall
      style(22, 600, 1.15, c),  // headlineLarge
      style(20, 600, 1.2, c),   // headlineMedium
      style(17, 600, 1.2, c),   // headlineSmall
      style(16, 600, 1.25, c),  // titleLarge
      style(16, 500, 1.25, c),  // titleMedium
      style(15, 500, 1.25, c),  // titleSmall
      style(15, 400, 1.35, c),  // bodyLarge
      style(14, 400, 1.35, c),  // bodyMedium
      style(12, 400, 1.35, c),  // bodySmall
      style(14, 500, 1.2, c),   // labelLarge
      style(12, 500, 1.2, c),   // labelMedium
      style(11, 400, 1.2, c),   // labelSmall
  };
}
