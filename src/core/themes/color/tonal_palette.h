#pragma once

#include <QRgb>
#include <map>

#include "core/themes/color/hct.h"

// All tones of one hue at one chroma (as far as sRGB allows).
class TonalPalette {
 public:
  static TonalPalette fromHueAndChroma(double hue, double chroma);

  QRgb tone(double tone) const;

 private:
  TonalPalette(double hue, double chroma);
  double hue_;
  double chroma_;
  mutable std::map<double, QRgb> cache_;
};
