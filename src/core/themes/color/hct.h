#pragma once

#include <QRgb>

// A colour as hue, chroma (both from the CAM16 colour-appearance model under default viewing
// conditions) and tone (L*). Built from the three it is the displayable sRGB colour closest to
// them: the hue and tone are kept and the chroma is reduced until the colour fits in sRGB.
class Hct {
 public:
  static Hct from(double hue, double chroma, double tone);
  static Hct fromArgb(QRgb argb);

  double hue() const { return hue_; }
  double chroma() const { return chroma_; }
  double tone() const { return tone_; }
  QRgb argb() const { return argb_; }

 private:
  explicit Hct(QRgb argb);
  double hue_ = 0;
  double chroma_ = 0;
  double tone_ = 0;
  QRgb argb_ = 0;
};
