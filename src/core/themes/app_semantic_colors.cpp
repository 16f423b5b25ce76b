#include "core/themes/app_semantic_colors.h"

AppSemanticColors AppSemanticColors::of(Brightness brightness) {
  if (brightness == Brightness::Dark) {
    return {QColor::fromRgba(0xFFA9AEB8), QColor::fromRgba(0xFF6E747F),
            QColor::fromRgba(0xFF2A2B30), QColor::fromRgba(0xFF2A2B30),
            QColor::fromRgba(0xFFFF6060), QColor::fromRgba(0xFFFFA940),
            QColor::fromRgba(0xFF23C38A), QColor::fromRgba(0xFF4096FF)};
  }
  return {QColor::fromRgba(0xFF5E6773), QColor::fromRgba(0xFF86909C), QColor::fromRgba(0xFFEEF0F5),
          QColor::fromRgba(0xFFF2F3F5), QColor::fromRgba(0xFFFA3535), QColor::fromRgba(0xFFFF8F1F),
          QColor::fromRgba(0xFF00B578), QColor::fromRgba(0xFF1677FF)};
}
