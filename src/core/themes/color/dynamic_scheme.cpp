/*
 * Works out the final tone of each colour role in a scheme and turns it into a colour. tonalSpot
 * builds six palettes from the seed. Each role is a constant DynamicColor of function pointers for
 * its palette, preferred tone and backgrounds. argbOf asks toneOf for the tone; toneOf first
 * resolves the background roles recursively, raises contrast through foregroundTone, and hands
 * paired roles to pairedTone. Roles are immutable globals, so every call recomputes from the
 * scheme alone.
 */
#include "core/themes/color/dynamic_scheme.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/themes/color/color_math.h"

// Tone rules of the colour roles. Every role has a palette and a preferred tone; roles drawn on a
// background are moved in tone until they reach their contrast ratio against it, and paired roles
// (a colour and its container) keep a minimum tone distance. Only the standard contrast level is
// built; no tone here ever falls in the 50..60 band that reads badly against both black and white.

struct ToneDeltaPair {
  // Which of the two sits nearer the background is decided in pairedTone from the polarity and the
  // brightness.
  const DynamicColor* roleA;
  const DynamicColor* roleB;
  double delta;
  // Nearer: roleA is always nearer. Lighter: roleA is nearer in light schemes and roleB in dark
  // ones, so roleA is the lighter tone in both.
  enum Polarity { Nearer, Lighter } polarity;
  // When the farther role falls in 50..60, true moves both roles out of the band, and false moves
  // only the farther one.
  bool stayTogether;
};

struct DynamicColor {
  // These are functions rather than values, so one constant role yields different tones and
  // backgrounds for each scheme.
  const TonalPalette& (*palette)(const DynamicScheme&);
  double (*tone)(const DynamicScheme&);
  bool isBackground = false;
  // Null skips the contrast check and ends the recursion in toneOf.
  const DynamicColor* (*background)(const DynamicScheme&) = nullptr;
  const DynamicColor* (*secondBackground)(const DynamicScheme&) = nullptr;
  double contrast = 0;  // the minimum contrast ratio against the background
  // When set, toneOf defers to pairedTone, which reads this role's background and the contrast of
  // both members.
  std::optional<ToneDeltaPair> pair = std::nullopt;
};

namespace {

double ratioOfYs(double y1, double y2) {
  const double lighter = y1 > y2 ? y1 : y2;
  // The +5 offsets give black against white (Y 0 and 100) a ratio of 105/5 = 21; equal Ys give 1.
  const double darker = (lighter == y2) ? y1 : y2;
  return (lighter + 5.0) / (darker + 5.0);
}

double ratioOfTones(double a, double b) {
  a = std::clamp(a, 0.0, 100.0);
  b = std::clamp(b, 0.0, 100.0);
  return ratioOfYs(color_math::yFromLstar(a), color_math::yFromLstar(b));
}

// The lightest/darkest tone with the ratio against `tone`, or -1 when there is none.
double lighter(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double darkY = color_math::yFromLstar(tone);
  // Solves (lightY + 5) / (darkY + 5) = ratio. Example: tone 0 at ratio 4.5 gives lightY 17.5, L*
  // about 48.9, returned as about 49.3.
  const double lightY = ratio * (darkY + 5.0) - 5.0;
  const double realContrast = ratioOfYs(lightY, darkY);
  const double delta = std::abs(realContrast - ratio);
  if (realContrast < ratio && delta > 0.04) return -1;
  // The 0.4-tone margin puts the answer past the exact boundary, so the ratio is met and not just
  // approached.
  const double value = color_math::lstarFromY(lightY) + 0.4;
  if (value < 0 || value > 100) return -1;
  return value;
}

double darker(double tone, double ratio) {
  if (tone < 0.0 || tone > 100.0) return -1.0;
  const double lightY = color_math::yFromLstar(tone);
  // Example: tone 100 at ratio 4.5 gives darkY about 18.3, L* about 49.9, returned as about 49.5.
  const double darkY = ((lightY + 5.0) / ratio) - 5.0;
  const double realContrast = ratioOfYs(lightY, darkY);
  const double delta = std::abs(realContrast - ratio);
  if (realContrast < ratio && delta > 0.04) return -1;
  const double value = color_math::lstarFromY(darkY) - 0.4;
  if (value < 0 || value > 100) return -1;
  return value;
}

double lighterUnsafe(double tone, double ratio) {
  const double safe = lighter(tone, ratio);
  // When no tone reaches the ratio, the extreme is returned as the best contrast available.
  return safe < 0.0 ? 100.0 : safe;
}

double darkerUnsafe(double tone, double ratio) {
  const double safe = darker(tone, ratio);
  return safe < 0.0 ? 0.0 : safe;
}

bool tonePrefersLightForeground(double tone) {
  // Rounding first makes 59.5 count as 60, which prefers a dark foreground, while 59.4 prefers a
  // light one.
  return color_math::roundHalfUp(tone) < 60.0;
}

double foregroundTone(double bgTone, double ratio) {
  const double lighterTone = lighterUnsafe(bgTone, ratio);
  const double darkerTone = darkerUnsafe(bgTone, ratio);
  const double lighterRatio = ratioOfTones(lighterTone, bgTone);
  const double darkerRatio = ratioOfTones(darkerTone, bgTone);
  // On backgrounds below 60 the lighter tone wins if it meets the ratio, matches or beats the
  // darker option, or both fall short by a similar amount (within 0.1).
  if (tonePrefersLightForeground(bgTone)) {
    const bool negligibleDifference =
        std::abs(lighterRatio - darkerRatio) < 0.1 && lighterRatio < ratio && darkerRatio < ratio;
    return lighterRatio >= ratio || lighterRatio >= darkerRatio || negligibleDifference
               ? lighterTone
               : darkerTone;
  }
  // On light backgrounds the darker tone wins unless it misses the ratio and also gives less
  // contrast than the lighter tone.
  return darkerRatio >= ratio || darkerRatio >= lighterRatio ? darkerTone : lighterTone;
}

double toneOf(const DynamicColor& color, const DynamicScheme& s);

double pairedTone(const DynamicColor& color, const ToneDeltaPair& pair, const DynamicScheme& s) {
  // Both members are measured against the background of the asking role; in every family here that
  // is highestSurface.
  const double bgTone = toneOf(*color.background(s), s);
  const bool aIsNearer = pair.polarity == ToneDeltaPair::Nearer ||
                         (pair.polarity == ToneDeltaPair::Lighter && !s.isDark);
  const DynamicColor& nearer = aIsNearer ? *pair.roleA : *pair.roleB;
  const DynamicColor& farther = aIsNearer ? *pair.roleB : *pair.roleA;
  const bool amNearer = &color == &nearer;
  // Tones spread away from the surface: upward in dark schemes and downward in light ones.
  const double expansionDir = s.isDark ? 1 : -1;
  const double delta = pair.delta;

  const double nInitialTone = nearer.tone(s);
  // A role keeps its preferred tone if that already meets its own contrast; otherwise
  // foregroundTone picks one.
  double nTone = ratioOfTones(bgTone, nInitialTone) >= nearer.contrast
                     ? nInitialTone
                     : foregroundTone(bgTone, nearer.contrast);
  const double fInitialTone = farther.tone(s);
  double fTone = ratioOfTones(bgTone, fInitialTone) >= farther.contrast
                     ? fInitialTone
                     : foregroundTone(bgTone, farther.contrast);

  // Light example: a nearer container at 50 and a farther primary at 45 are 5 apart, so the
  // farther tone moves to 40. If clamping at 0 or 100 blocks that, the nearer tone is pushed back
  // instead.
  if ((fTone - nTone) * expansionDir < delta) {
    fTone = std::clamp(nTone + delta * expansionDir, 0.0, 100.0);
    if ((fTone - nTone) * expansionDir < delta) {
      nTone = std::clamp(fTone - delta * expansionDir, 0.0, 100.0);
    }
  }

  // Puts the nearer tone just outside the band on the expansion side (60 when dark, 49 when light)
  // and keeps the farther one at least delta beyond it.
  const auto avoidBand = [&] {
    if (expansionDir > 0) {
      nTone = 60;
      fTone = std::max(fTone, nTone + delta * expansionDir);
    } else {
      nTone = 49;
      fTone = std::min(fTone, nTone + delta * expansionDir);
    }
  };
  // Light example: a nearer tone of 55 becomes 49, and the farther tone is capped at 39.
  if (50 <= nTone && nTone < 60) {
    avoidBand();
  } else if (50 <= fTone && fTone < 60) {
    if (pair.stayTogether) {
      avoidBand();
    } else {
      // Only the farther role moves, to the band edge on its own side.
      fTone = expansionDir > 0 ? 60 : 49;
    }
  }
  return amNearer ? nTone : fTone;
}

double toneOf(const DynamicColor& color, const DynamicScheme& s) {
  if (color.pair) return pairedTone(color, *color.pair, s);

  double answer = color.tone(s);
  if (color.background == nullptr) return answer;
  const double bgTone = toneOf(*color.background(s), s);
  const double desiredRatio = color.contrast;
  // Only raised when short: in light mode, onSurface at tone 10 on surfaceDim 87 reaches about
  // 12.2 and keeps 10.
  if (ratioOfTones(bgTone, answer) < desiredRatio) answer = foregroundTone(bgTone, desiredRatio);
  // A background role landing in 50..60 goes to 49 if that still meets the contrast, and to 60
  // otherwise.
  if (color.isBackground && 50 <= answer && answer < 60) {
    answer = ratioOfTones(49, bgTone) >= desiredRatio ? 49 : 60;
  }
  if (color.secondBackground == nullptr) return answer;

  const double bgTone1 = bgTone;
  const double bgTone2 = toneOf(*color.secondBackground(s), s);
  const double upper = std::max(bgTone1, bgTone2);
  const double lower = std::min(bgTone1, bgTone2);
  // The tone must meet the ratio against both backdrops; otherwise a tone above the lighter one or
  // below the darker one is sought.
  if (ratioOfTones(upper, answer) >= desiredRatio && ratioOfTones(lower, answer) >= desiredRatio) {
    return answer;
  }
  const double lightOption = lighter(upper, desiredRatio);
  const double darkOption = darker(lower, desiredRatio);
  int available = 0;
  if (lightOption != -1) ++available;
  if (darkOption != -1) ++available;
  // If either backdrop prefers a light foreground, the light option wins, falling back to tone
  // 100.
  if (tonePrefersLightForeground(bgTone1) || tonePrefersLightForeground(bgTone2)) {
    return lightOption < 0 ? 100 : lightOption;
  }
  // With exactly one option, that one is used; otherwise the darker option is used, or tone 0.
  if (available == 1) return lightOption != -1 ? lightOption : darkOption;
  return darkOption < 0 ? 0 : darkOption;
}

const TonalPalette& primaryP(const DynamicScheme& s) {
  return s.primaryPalette;
}
const TonalPalette& secondaryP(const DynamicScheme& s) {
  return s.secondaryPalette;
}
const TonalPalette& tertiaryP(const DynamicScheme& s) {
  return s.tertiaryPalette;
}
const TonalPalette& neutralP(const DynamicScheme& s) {
  return s.neutralPalette;
}
const TonalPalette& neutralVariantP(const DynamicScheme& s) {
  return s.neutralVariantPalette;
}
const TonalPalette& errorP(const DynamicScheme& s) {
  return s.errorPalette;
}

// Contrast roles are measured against surfaceBright (tone 24) in dark schemes and surfaceDim (87)
// in light ones.
const DynamicColor* highestSurface(const DynamicScheme& s) {
  return s.isDark ? &dynamic_colors::surfaceBright : &dynamic_colors::surfaceDim;
}

// Compile-time tones turned into plain functions, so they fit the function-pointer fields of the
// aggregate roles.
template <int Light, int Dark>
double tone(const DynamicScheme& s) {
  return s.isDark ? Dark : Light;
}

template <int Tone>
double fixedTone(const DynamicScheme&) {
  return Tone;
}

template <const DynamicColor* Color>
const DynamicColor* bg(const DynamicScheme&) {
  return Color;
}

}  // namespace

using namespace dynamic_colors;

// Every palette except error keeps the seed's hue and differs only in chroma; the error palette
// ignores the seed.
DynamicScheme DynamicScheme::tonalSpot(QRgb seed, bool isDark) {
  const Hct source = Hct::fromArgb(seed);
  return {isDark,
          TonalPalette::fromHueAndChroma(source.hue(), 36.0),
          TonalPalette::fromHueAndChroma(source.hue(), 16.0),
          TonalPalette::fromHueAndChroma(color_math::sanitizeDegrees(source.hue() + 60.0), 24.0),
          TonalPalette::fromHueAndChroma(source.hue(), 6.0),
          TonalPalette::fromHueAndChroma(source.hue(), 8.0),
          TonalPalette::fromHueAndChroma(25.0, 84.0)};
}

// The tone that comes out of every contrast and pairing rule selects the colour from the role's
// palette.
QRgb argbOf(const DynamicColor& color, const DynamicScheme& scheme) {
  return color.palette(scheme).tone(toneOf(color, scheme));
}

namespace dynamic_colors {

// Surfaces.
const DynamicColor surface{neutralP, tone<98, 6>, true};
// Surfaces have no background, so toneOf returns these tones unchanged.
const DynamicColor surfaceDim{neutralP, tone<87, 6>, true};
const DynamicColor surfaceBright{neutralP, tone<98, 24>, true};
const DynamicColor surfaceContainerLowest{neutralP, tone<100, 4>, true};
const DynamicColor surfaceContainerLow{neutralP, tone<96, 10>, true};
const DynamicColor surfaceContainer{neutralP, tone<94, 12>, true};
const DynamicColor surfaceContainerHigh{neutralP, tone<92, 17>, true};
const DynamicColor surfaceContainerHighest{neutralP, tone<90, 22>, true};
const DynamicColor onSurface{neutralP, tone<10, 90>, false, highestSurface, nullptr, 7};
const DynamicColor surfaceVariant{neutralVariantP, tone<90, 30>, true};
const DynamicColor onSurfaceVariant{neutralVariantP, tone<30, 80>, false,
                                    highestSurface,  nullptr,      4.5};
// Has no background, so it keeps its tone; inverseOnSurface and inversePrimary are measured
// against it.
const DynamicColor inverseSurface{neutralP, tone<20, 90>};
const DynamicColor inverseOnSurface{neutralP, tone<95, 20>, false, bg<&inverseSurface>, nullptr, 7};
const DynamicColor outline{neutralVariantP, tone<50, 60>, false, highestSurface, nullptr, 3};
const DynamicColor outlineVariant{neutralVariantP, tone<80, 30>, false, highestSurface, nullptr, 1};
const DynamicColor shadow{neutralP, fixedTone<0>};
const DynamicColor scrim{neutralP, fixedTone<0>};
const DynamicColor surfaceTint{primaryP, tone<40, 80>, true};

// Accent families: a colour and its container keep 10 tones apart, nearer one to the surface.
#define TARVOLT_ACCENT_FAMILY(name, Name, palette)                                           \
  const DynamicColor name{                                                                   \
      palette,                                                                               \
      tone<40, 80>,                                                                          \
      true,                                                                                  \
      highestSurface,                                                                        \
      nullptr,                                                                               \
      4.5,                                                                                   \
      ToneDeltaPair{&name##Container, &name, 10, ToneDeltaPair::Nearer, false}};             \
  const DynamicColor on##Name{palette, tone<100, 20>, false, bg<&name>, nullptr, 7};         \
  const DynamicColor name##Container{                                                        \
      palette,                                                                               \
      tone<90, 30>,                                                                          \
      true,                                                                                  \
      highestSurface,                                                                        \
      nullptr,                                                                               \
      1,                                                                                     \
      ToneDeltaPair{&name##Container, &name, 10, ToneDeltaPair::Nearer, false}};             \
  const DynamicColor on##Name##Container{palette, tone<30, 90>, false, bg<&name##Container>, \
                                         nullptr, 4.5};

// Each family yields four roles; a colour and its container share one pair, so asking for either
// computes both tones.
TARVOLT_ACCENT_FAMILY(primary, Primary, primaryP)
TARVOLT_ACCENT_FAMILY(secondary, Secondary, secondaryP)
TARVOLT_ACCENT_FAMILY(tertiary, Tertiary, tertiaryP)
TARVOLT_ACCENT_FAMILY(error, Error, errorP)
#undef TARVOLT_ACCENT_FAMILY

const DynamicColor inversePrimary{primaryP, tone<80, 40>, false, bg<&inverseSurface>, nullptr, 4.5};

// Fixed roles keep their tone in both brightnesses; the pair stays on one side of the 50..60 band.
#define TARVOLT_FIXED_FAMILY(name, Name, palette)                                      \
  const DynamicColor name##Fixed{                                                      \
      palette,                                                                         \
      fixedTone<90>,                                                                   \
      true,                                                                            \
      highestSurface,                                                                  \
      nullptr,                                                                         \
      1,                                                                               \
      ToneDeltaPair{&name##Fixed, &name##FixedDim, 10, ToneDeltaPair::Lighter, true}}; \
  const DynamicColor name##FixedDim{                                                   \
      palette,                                                                         \
      fixedTone<80>,                                                                   \
      true,                                                                            \
      highestSurface,                                                                  \
      nullptr,                                                                         \
      1,                                                                               \
      ToneDeltaPair{&name##Fixed, &name##FixedDim, 10, ToneDeltaPair::Lighter, true}}; \
  const DynamicColor on##Name##Fixed{                                                  \
      palette, fixedTone<10>, false, bg<&name##FixedDim>, bg<&name##Fixed>, 7};        \
  const DynamicColor on##Name##FixedVariant{                                           \
      palette, fixedTone<30>, false, bg<&name##FixedDim>, bg<&name##Fixed>, 4.5};

// Fixed roles use fixed tones and Lighter polarity, so Fixed stays 10 tones above FixedDim in both
// brightnesses, and their on-roles must contrast with both.
TARVOLT_FIXED_FAMILY(primary, Primary, primaryP)
TARVOLT_FIXED_FAMILY(secondary, Secondary, secondaryP)
TARVOLT_FIXED_FAMILY(tertiary, Tertiary, tertiaryP)
#undef TARVOLT_FIXED_FAMILY

}  // namespace dynamic_colors
