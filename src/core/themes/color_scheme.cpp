/*
 * Builds a ColorScheme from a seed colour and looks up its roles by name. tonalSpot creates one
 * DynamicScheme for the seed and brightness. It then walks a fixed table that pairs each QColor
 * member with the dynamic colour that supplies it, writing each resolved colour into a fresh
 * scheme. role reads a member back through the gadget's meta-object, so the names it accepts are
 * the header's Q_PROPERTY names.
 */
#include "core/themes/color_scheme.h"

#include <QMetaProperty>
#include <utility>

#include "core/themes/color/dynamic_scheme.h"

ColorScheme ColorScheme::tonalSpot(QRgb seed, Brightness brightness) {
  // A pointer-to-member table, built once. Every QColor role in the struct needs an entry here, or
  // tonalSpot leaves that role as an invalid QColor.
  static const std::pair<QColor ColorScheme::*, const DynamicColor*> kRoles[] = {
      {&ColorScheme::primary, &dynamic_colors::primary},
      {&ColorScheme::onPrimary, &dynamic_colors::onPrimary},
      {&ColorScheme::primaryContainer, &dynamic_colors::primaryContainer},
      {&ColorScheme::onPrimaryContainer, &dynamic_colors::onPrimaryContainer},
      {&ColorScheme::primaryFixed, &dynamic_colors::primaryFixed},
      {&ColorScheme::primaryFixedDim, &dynamic_colors::primaryFixedDim},
      {&ColorScheme::onPrimaryFixed, &dynamic_colors::onPrimaryFixed},
      {&ColorScheme::onPrimaryFixedVariant, &dynamic_colors::onPrimaryFixedVariant},
      {&ColorScheme::secondary, &dynamic_colors::secondary},
      {&ColorScheme::onSecondary, &dynamic_colors::onSecondary},
      {&ColorScheme::secondaryContainer, &dynamic_colors::secondaryContainer},
      {&ColorScheme::onSecondaryContainer, &dynamic_colors::onSecondaryContainer},
      {&ColorScheme::secondaryFixed, &dynamic_colors::secondaryFixed},
      {&ColorScheme::secondaryFixedDim, &dynamic_colors::secondaryFixedDim},
      {&ColorScheme::onSecondaryFixed, &dynamic_colors::onSecondaryFixed},
      {&ColorScheme::onSecondaryFixedVariant, &dynamic_colors::onSecondaryFixedVariant},
      {&ColorScheme::tertiary, &dynamic_colors::tertiary},
      {&ColorScheme::onTertiary, &dynamic_colors::onTertiary},
      {&ColorScheme::tertiaryContainer, &dynamic_colors::tertiaryContainer},
      {&ColorScheme::onTertiaryContainer, &dynamic_colors::onTertiaryContainer},
      {&ColorScheme::tertiaryFixed, &dynamic_colors::tertiaryFixed},
      {&ColorScheme::tertiaryFixedDim, &dynamic_colors::tertiaryFixedDim},
      {&ColorScheme::onTertiaryFixed, &dynamic_colors::onTertiaryFixed},
      {&ColorScheme::onTertiaryFixedVariant, &dynamic_colors::onTertiaryFixedVariant},
      {&ColorScheme::error, &dynamic_colors::error},
      {&ColorScheme::onError, &dynamic_colors::onError},
      {&ColorScheme::errorContainer, &dynamic_colors::errorContainer},
      {&ColorScheme::onErrorContainer, &dynamic_colors::onErrorContainer},
      {&ColorScheme::surface, &dynamic_colors::surface},
      {&ColorScheme::onSurface, &dynamic_colors::onSurface},
      {&ColorScheme::surfaceDim, &dynamic_colors::surfaceDim},
      {&ColorScheme::surfaceBright, &dynamic_colors::surfaceBright},
      {&ColorScheme::surfaceContainerLowest, &dynamic_colors::surfaceContainerLowest},
      {&ColorScheme::surfaceContainerLow, &dynamic_colors::surfaceContainerLow},
      {&ColorScheme::surfaceContainer, &dynamic_colors::surfaceContainer},
      {&ColorScheme::surfaceContainerHigh, &dynamic_colors::surfaceContainerHigh},
      {&ColorScheme::surfaceContainerHighest, &dynamic_colors::surfaceContainerHighest},
      {&ColorScheme::surfaceVariant, &dynamic_colors::surfaceVariant},
      {&ColorScheme::onSurfaceVariant, &dynamic_colors::onSurfaceVariant},
      {&ColorScheme::outline, &dynamic_colors::outline},
      {&ColorScheme::outlineVariant, &dynamic_colors::outlineVariant},
      {&ColorScheme::shadow, &dynamic_colors::shadow},
      {&ColorScheme::scrim, &dynamic_colors::scrim},
      {&ColorScheme::inverseSurface, &dynamic_colors::inverseSurface},
      {&ColorScheme::inverseOnSurface, &dynamic_colors::inverseOnSurface},
      {&ColorScheme::inversePrimary, &dynamic_colors::inversePrimary},
      {&ColorScheme::surfaceTint, &dynamic_colors::surfaceTint},
  };
  // OR-ing in 0xFF000000 forces full alpha, so the seed's own alpha never reaches the scheme; the
  // bool selects the dark variant.
  const DynamicScheme scheme =
      DynamicScheme::tonalSpot(seed | 0xFF000000u, brightness == Brightness::Dark);
  ColorScheme out;
  out.brightness = brightness;
  // out.*member writes through the member pointer, and argbOf resolves each role against the
  // single scheme built above.
  for (const auto& [member, role] : kRoles) out.*member = QColor::fromRgba(argbOf(*role, scheme));
  return out;
}

QColor ColorScheme::role(const char* name) const {
  // An unknown name gives index -1 and so an invalid QColor.
  const int index = staticMetaObject.indexOfProperty(name);
  if (index < 0) return {};
  // readOnGadget reads the MEMBER field of this object through the meta-object. A non-colour
  // property such as isDark does not convert to QColor and also yields an invalid colour.
  return staticMetaObject.property(index).readOnGadget(this).value<QColor>();
}
