/*
 * Builds the fifteen-style type scale in a single colour, with every letter spacing left at zero.
 */
#include "core/themes/app_text_theme.h"

namespace {
// Only size, weight, line-height factor and colour vary between styles.
AppTextStyle style(double size, int weight, double height, const QColor& color) {
  return {
      .pixelSize = size, .weight = weight, .height = height, .letterSpacing = 0.0, .color = color};
}
}  // namespace

AppTextTheme appTextTheme(const ColorScheme& scheme) {
  const QColor c = scheme.onSurface;
  // Weight is 600 for display, headline and titleLarge, 500 for the other titles and the larger
  // labels, and 400 for body and labelSmall. For example, bodyMedium's 14 px at 1.35 gives an 18.9
  // px line.
  return {
      .displayLarge = style(32, 600, 1.1, c),
      .displayMedium = style(28, 600, 1.1, c),
      .displaySmall = style(24, 600, 1.15, c),
      .headlineLarge = style(22, 600, 1.15, c),
      .headlineMedium = style(20, 600, 1.2, c),
      .headlineSmall = style(17, 600, 1.2, c),
      .titleLarge = style(16, 600, 1.25, c),
      .titleMedium = style(16, 500, 1.25, c),
      .titleSmall = style(15, 500, 1.25, c),
      .bodyLarge = style(15, 400, 1.35, c),
      .bodyMedium = style(14, 400, 1.35, c),
      .bodySmall = style(12, 400, 1.35, c),
      .labelLarge = style(14, 500, 1.2, c),
      .labelMedium = style(12, 500, 1.2, c),
      .labelSmall = style(11, 400, 1.2, c),
  };
}
