#include "core/themes/color/tonal_palette.h"

#include <cmath>

namespace {
// Binary search over tones for the key colour: the tone closest to 50 whose largest reachable
// chroma meets the requested one (or the tone of the highest chroma when none does).
Hct keyColorOf(double hue, double requestedChroma) {
  constexpr int kPivotTone = 50;
  constexpr int kStep = 1;
  constexpr double kEpsilon = 0.01;
  std::map<int, double> chromaCache;
  const auto maxChroma = [&](int tone) {
    auto it = chromaCache.find(tone);
    if (it != chromaCache.end()) return it->second;
    const double chroma = Hct::from(hue, 200.0, tone).chroma();
    chromaCache.emplace(tone, chroma);
    return chroma;
  };
  int lowerTone = 0;
  int upperTone = 100;
  while (lowerTone < upperTone) {
    const int midTone = (lowerTone + upperTone) / 2;
    const bool isAscending = maxChroma(midTone) < maxChroma(midTone + kStep);
    const bool sufficientChroma = maxChroma(midTone) >= requestedChroma - kEpsilon;
    if (sufficientChroma) {
      if (std::abs(lowerTone - kPivotTone) < std::abs(upperTone - kPivotTone)) {
        upperTone = midTone;
      } else {
        if (lowerTone == midTone) return Hct::from(hue, requestedChroma, lowerTone);
        lowerTone = midTone;
      }
    } else if (isAscending) {
      lowerTone = midTone + kStep;
    } else {
      upperTone = midTone;
    }
  }
  return Hct::from(hue, requestedChroma, lowerTone);
}
}  // namespace

TonalPalette::TonalPalette(double hue, double chroma, Hct keyColor)
    : hue_(hue), chroma_(chroma), keyColor_(keyColor) {}

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma) {
  return TonalPalette(hue, chroma, keyColorOf(hue, chroma));
}

QRgb TonalPalette::tone(double tone) const {
  auto it = cache_.find(tone);
  if (it != cache_.end()) return it->second;
  const QRgb argb = Hct::from(hue_, chroma_, tone).argb();
  cache_.emplace(tone, argb);
  return argb;
}
