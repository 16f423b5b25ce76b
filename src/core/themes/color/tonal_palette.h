#pragma once

#include <QRgb>
#include <map>

#include "core/themes/color/hct.h"

// All tones of one hue at one chroma (as far as sRGB allows), with a key colour: the tone nearest
// to 50 that reaches the requested chroma.
class TonalPalette {
 public:
  static TonalPalette fromHueAndChroma(double hue, double chroma);

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  const Hct& keyColor() const { return keyColor_; }

  QRgb tone(double tone) const;
  Hct hct(double tone) const { return Hct::fromArgb(this->tone(tone)); }

 private:
  TonalPalette(double hue, double chroma, Hct keyColor);
  double hue_;
  double chroma_;
  Hct keyColor_;
  mutable std::map<double, QRgb> cache_;
};
