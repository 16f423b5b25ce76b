#pragma once

#include <QRgb>

#include "core/themes/color/hct.h"
#include "core/themes/color/tonal_palette.h"

// The palettes of the tonal-spot scheme of one seed colour and brightness: a calm primary of the
// seed's hue, a quieter secondary, a tertiary turned 60 degrees, two near-grey neutrals and a
// fixed red for errors.
struct DynamicScheme {
  bool isDark;
  TonalPalette primaryPalette;
  TonalPalette secondaryPalette;
  TonalPalette tertiaryPalette;
  TonalPalette neutralPalette;
  TonalPalette neutralVariantPalette;
  TonalPalette errorPalette;

  static DynamicScheme tonalSpot(QRgb seed, bool isDark);
};

// A colour role: a palette and a tone rule that keeps the role's contrast to the roles behind it
// (at standard contrast).
struct DynamicColor;

QRgb argbOf(const DynamicColor& color, const DynamicScheme& scheme);

namespace dynamic_colors {
extern const DynamicColor primary, onPrimary, primaryContainer, onPrimaryContainer, inversePrimary;
extern const DynamicColor primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
extern const DynamicColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
extern const DynamicColor secondaryFixed, secondaryFixedDim, onSecondaryFixed,
    onSecondaryFixedVariant;
extern const DynamicColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
extern const DynamicColor tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;
extern const DynamicColor error, onError, errorContainer, onErrorContainer;
extern const DynamicColor surface, onSurface, surfaceDim, surfaceBright, surfaceContainerLowest,
    surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
extern const DynamicColor surfaceVariant, onSurfaceVariant, inverseSurface, inverseOnSurface;
extern const DynamicColor outline, outlineVariant, shadow, scrim, surfaceTint;
}  // namespace dynamic_colors
