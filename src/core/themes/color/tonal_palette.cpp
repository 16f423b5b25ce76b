/*
 * Produces colours of one fixed hue and chroma at any tone, solving each exact tone once through
 * Hct and caching the result.
 */
#include "core/themes/color/tonal_palette.h"

TonalPalette::TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma) {
  return TonalPalette(hue, chroma);
}

QRgb TonalPalette::tone(double tone) const {
  auto it = cache_.find(tone);
  if (it != cache_.end()) return it->second;
  const QRgb argb = Hct::from(hue_, chroma_, tone).argb();
  cache_.emplace(tone, argb);
  return argb;
}
