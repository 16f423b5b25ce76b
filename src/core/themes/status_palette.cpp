/*
 * Maps palette enums and theme roles to colours, and picks pill text colours by contrast. blend
 * models a tinted pill over its background, luminance and contrast measure how well text reads on
 * it, and readableOn moves the hue's lightness until every blended pill clears kTextContrast. The
 * theme-role lookup reads the controller's shown theme, so during a fade it returns interpolated
 * colours.
 */
#include "core/themes/status_palette.h"

#include <algorithm>
#include <cmath>

#include "core/themes/app_theme_data.h"
#include "core/themes/theme_controller.h"

namespace {

double channel(double value) {
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// Relative luminance from the linear channels: 0 for black, 1 for white.
double luminance(const QColor& c) {
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

// Symmetric in its arguments: white against black gives (1 + 0.05) / (0 + 0.05) = 21, a colour
// against itself 1.
double StatusPalette::contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor StatusPalette::blend(const QColor& over, const QColor& top, qreal alpha) {
  // Interpolates in gamma-encoded RGB, ignores both alphas and returns an opaque colour: a channel
  // of 1 under a 0 at alpha 0.15 gives 0.85.
  const auto mix = [alpha](qreal under, qreal above) { return under + (above - under) * alpha; };
  return QColor::fromRgbF(float(mix(over.redF(), top.redF())),
                          float(mix(over.greenF(), top.greenF())),
                          float(mix(over.blueF(), top.blueF())));
}

QColor StatusPalette::readableOn(const QColor& hue, const QList<QColor>& backgrounds, qreal tint) {
  QList<QColor> pills;
  double light = 0;
  for (const QColor& background : backgrounds) {
    pills << blend(background, hue, tint);
    light += luminance(pills.last());
  }
  // With no backgrounds there is nothing to read against, and the average below would divide by
  // zero.
  if (pills.isEmpty()) return hue;
  const auto reads = [&pills](const QColor& c) {
    return std::all_of(pills.cbegin(), pills.cend(),
                       [&c](const QColor& pill) { return contrast(c, pill) >= kTextContrast; });
  };
  // Towards black on light pills, towards white on dark ones; the ends always read.
  const bool darken = light / double(pills.size()) > 0.18;
  const QColor hsl = hue.toHsl();
  float h = 0, sat = 0, l = 0, a = 0;
  hsl.getHslF(&h, &sat, &l, &a);
  QColor shade = hue;
  // The condition is checked before each step, so a hue that already reads is returned untouched;
  // otherwise step n moves lightness 0.02 * n from the hue's own, e.g. 0.5 darkened is 0.3 at step
  // 10, and step 50 reaches 0 or 1.
  for (int step = 0; step <= 50 && !reads(shade); ++step) {
    const float next =
        darken ? std::max(0.0f, l - 0.02f * float(step)) : std::min(1.0f, l + 0.02f * float(step));
    // Hue and saturation stay fixed; only the lightness moves, clamped to 0-1.
    shade = QColor::fromHslF(h, sat, next).toRgb();
  }
  return shade;
}

QColor StatusPalette::of(Color color) {
  switch (color) {
    case Orange:
      return QColor::fromRgba(0xFFFF9800);
    case DarkOrange:
      return QColor::fromRgba(0xFFF57C00);
    case Blue:
      return QColor::fromRgba(0xFF2196F3);
    case Indigo:
      return QColor::fromRgba(0xFF5C6BC0);
    case Purple:
      return QColor::fromRgba(0xFF9C27B0);
    case Green:
      return QColor::fromRgba(0xFF4CAF50);
    case DarkGreen:
      return QColor::fromRgba(0xFF388E3C);
    case Red:
      return QColor::fromRgba(0xFFF44336);
    case Grey:
      return QColor::fromRgba(0xFF9E9E9E);
    case SignalRed:
      return QColor::fromRgba(0xFFFA3535);
    case SignalVolcano:
      return QColor::fromRgba(0xFFFA541C);
    case SignalOrange:
      return QColor::fromRgba(0xFFFF8F1F);
    case SignalGold:
      return QColor::fromRgba(0xFFFAAD14);
    case SignalGreen:
      return QColor::fromRgba(0xFF00B578);
    case SignalCyan:
      return QColor::fromRgba(0xFF13C2C2);
    case SignalBlue:
      return QColor::fromRgba(0xFF1677FF);
    case SignalGeekBlue:
      return QColor::fromRgba(0xFF2F54EB);
    case SignalViolet:
      return QColor::fromRgba(0xFF722ED1);
    case SignalMagenta:
      return QColor::fromRgba(0xFFEB2F96);
    case SignalSlate:
      return QColor::fromRgba(0xFF64748B);
    case SignalGrey:
      return QColor::fromRgba(0xFF8C8C8C);
  }
  // Same value as Grey; reached only for an integer outside the enum.
  return QColor::fromRgba(0xFF9E9E9E);
}

QColor StatusPalette::of(ThemeRole role, const ThemeController* theme) {
  // Built once, on the first call that has no controller.
  static const AppThemeData light = getLightTheme();
  // theme() is what is on screen, so mid-fade the role gets the interpolated colour.
  const AppThemeData& shown = theme ? theme->theme() : light;
  switch (role) {
    case ThemePrimary:
      return shown.colorScheme.primary;
    case ThemeTextSecondary:
      return shown.semantic.textSecondary;
    case ThemeTextTertiary:
      return shown.semantic.textTertiary;
    case ThemeOutline:
      return shown.colorScheme.outline;
    case ThemeSuccess:
      return shown.semantic.semanticSuccess;
    case ThemeWarning:
      return shown.semantic.semanticWarning;
  }
  return shown.colorScheme.outline;
}
