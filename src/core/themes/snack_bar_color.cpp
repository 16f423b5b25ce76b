/*
 * Gives the set of toast colours its cross-fade step and a text form of all four colours.
 */
#include "core/themes/snack_bar_color.h"

#include "core/themes/theme_lerp.h"

namespace {
// The colour's text form: its 32-bit ARGB value as 0xAARRGGBB.
QString argbText(const QColor& c) {
  // Width 8, base 16 and '0' padding keep all eight hex digits, in lowercase: opaque red gives
  // Color(0xffff0000).
  return QStringLiteral("Color(0x%1)").arg(c.rgba(), 8, 16, QLatin1Char('0'));
}
}  // namespace

SnackBarColor SnackBarColor::lerp(const SnackBarColor& other, double t) const {
  return theme_lerp::of(*this, other, t);
}

QString SnackBarColor::toString() const {
  return QStringLiteral("SnackBarColor(error: %1, info: %2, warning: %3, success: %4)")
      .arg(argbText(error), argbText(info), argbText(warning), argbText(success));
}
