/*
 * Converts between 8-bit sRGB components, linear values, luminance Y and tone L*, with the small
 * numeric helpers the colour-appearance code shares.
 */
#include "core/themes/color/color_math.h"

#include <algorithm>
#include <cmath>

namespace {
// CIE Lab epsilon and kappa: below epsilon, the L* curve uses a straight segment instead of a cube
// root, so it stays continuous near black.
constexpr double kLabE = 216.0 / 24389.0;
constexpr double kLabKappa = 24389.0 / 27.0;

double labF(double t) {
  return t > kLabE ? std::pow(t, 1.0 / 3.0) : (kLabKappa * t + 16) / 116;
}

double labInvf(double ft) {
  const double ft3 = ft * ft * ft;
  return ft3 > kLabE ? ft3 : (116 * ft - 16) / kLabKappa;
}
}  // namespace

// Each output is the dot product of `row` with one matrix row, so this is really the matrix times
// a column vector.
color_math::Vec3 color_math::multiply(const Vec3& row, const Mat3& m) {
  return {row[0] * m[0][0] + row[1] * m[0][1] + row[2] * m[0][2],
          row[0] * m[1][0] + row[1] * m[1][1] + row[2] * m[1][2],
          row[0] * m[2][0] + row[1] * m[2][1] + row[2] * m[2][2]};
}

double color_math::signum(double x) {
  return x < 0 ? -1.0 : (x == 0 ? 0.0 : 1.0);
}

double color_math::sanitizeDegrees(double degrees) {
  // std::fmod keeps the sign, so -30 stays -30 here and becomes 330 below; 720 gives 0.
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0) degrees += 360.0;
  return degrees;
}

double color_math::roundHalfUp(double x) {
  // 2.5 gives 3, but -2.5 gives -2.
  return std::floor(x + 0.5);
}

double color_math::linearized(int component) {
  const double normalized = component / 255.0;
  if (normalized <= 0.040449936) return normalized / 12.92 * 100.0;
  return std::pow((normalized + 0.055) / 1.055, 2.4) * 100.0;
}

double color_math::trueDelinearized(double linear) {
  const double normalized = linear / 100.0;
  const double value = normalized <= 0.0031308 ? normalized * 12.92
                                               : 1.055 * std::pow(normalized, 1.0 / 2.4) - 0.055;
  return value * 255.0;
}

int color_math::delinearized(double linear) {
  return std::clamp(static_cast<int>(roundHalfUp(trueDelinearized(linear))), 0, 255);
}

QRgb color_math::argbFromRgb(int red, int green, int blue) {
  return qRgb(red & 255, green & 255, blue & 255);
}

QRgb color_math::argbFromLinrgb(const Vec3& linrgb) {
  return argbFromRgb(delinearized(linrgb[0]), delinearized(linrgb[1]), delinearized(linrgb[2]));
}

QRgb color_math::argbFromLstar(double lstar) {
  const int component = delinearized(yFromLstar(lstar));
  return argbFromRgb(component, component, component);
}

double color_math::lstarFromArgb(QRgb argb) {
  // Luminance from linear components with the sRGB weights; white gives Y 100 and L* 100.
  const double y = 0.2126 * linearized(qRed(argb)) + 0.7152 * linearized(qGreen(argb)) +
                   0.0722 * linearized(qBlue(argb));
  return 116.0 * labF(y / 100.0) - 16.0;
}

double color_math::yFromLstar(double lstar) {
  // L* 50 gives a Y of about 18.4.
  return 100.0 * labInvf((lstar + 16.0) / 116.0);
}

double color_math::lstarFromY(double y) {
  return labF(y / 100.0) * 116.0 - 16.0;
}
