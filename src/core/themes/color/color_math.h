#pragma once

#include <QRgb>
#include <array>

// sRGB, CIE XYZ and L* conversions shared by the colour-appearance code. Components of linear RGB
// and XYZ are on a 0..100 scale; L* (tone) on 0..100.
namespace color_math {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

Vec3 multiply(const Vec3& row, const Mat3& matrix);
double signum(double x);
// Degrees folded into [0, 360).
double sanitizeDegrees(double degrees);
// Half-way cases round up, as in the reference values the tests compare against.
double roundHalfUp(double x);

double linearized(int component);
// A linear component (0..100) back to an sRGB component on the 0..255 scale, unrounded.
double trueDelinearized(double linear);
// The same rounded and clamped to an 8-bit component.
int delinearized(double linear);
QRgb argbFromRgb(int red, int green, int blue);
QRgb argbFromLinrgb(const Vec3& linrgb);
QRgb argbFromLstar(double lstar);
double lstarFromArgb(QRgb argb);
double yFromLstar(double lstar);
double lstarFromY(double y);

}  // namespace color_math
