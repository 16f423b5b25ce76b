/*
 * Picks one of two fixed colour sets by brightness.
 */
#include "core/themes/app_semantic_colors.h"

AppSemanticColors AppSemanticColors::of(Brightness brightness) {
  // Only Dark is tested, so every other brightness value gets the light set below.
  if (brightness == Brightness::Dark) {
    return {.textSecondary = QColor::fromRgba(0xFFA9AEB8),
            .textTertiary = QColor::fromRgba(0xFF6E747F),
            .hairline = QColor::fromRgba(0xFF2A2B30),
            .fillGray = QColor::fromRgba(0xFF2A2B30),
            .semanticError = QColor::fromRgba(0xFFFF6060),
            .semanticWarning = QColor::fromRgba(0xFFFFA940),
            .semanticSuccess = QColor::fromRgba(0xFF23C38A),
            .semanticInfo = QColor::fromRgba(0xFF4096FF)};
  }
  // Each of the four status colours equals the toast colour that app_theme_data gives the same
  // kind for this brightness. In the dark set, hairline and fillGray are one value; here they
  // differ.
  return {.textSecondary = QColor::fromRgba(0xFF5E6773),
          .textTertiary = QColor::fromRgba(0xFF86909C),
          .hairline = QColor::fromRgba(0xFFEEF0F5),
          .fillGray = QColor::fromRgba(0xFFF2F3F5),
          .semanticError = QColor::fromRgba(0xFFFA3535),
          .semanticWarning = QColor::fromRgba(0xFFFF8F1F),
          .semanticSuccess = QColor::fromRgba(0xFF00B578),
          .semanticInfo = QColor::fromRgba(0xFF1677FF)};
}
