/*
 * Declares a theme's colour roles as a Qt gadget, so QML can use it as the value type colorScheme.
 * Each role is a plain QColor member exposed by a MEMBER property of the same name, and role()
 * looks up that same name by string. brightness records which variant the roles were generated
 * for, and isDark is derived from it. Adding a role takes three matching edits: the member, its
 * Q_PROPERTY line and an entry in the tonalSpot table.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QRgb>

// The colour roles of one theme. `tonalSpot` generates every role from a seed colour; the themes
// then replace the roles that keep the brand's fixed colours.
struct ColorScheme {
  // Q_GADGET gives the struct a static meta-object without deriving from QObject, so it stays a
  // copyable, comparable value. QML_VALUE_TYPE registers it under the lower-case name.
  Q_GADGET
  QML_VALUE_TYPE(colorScheme)
  Q_PROPERTY(Brightness brightness MEMBER brightness)
  Q_PROPERTY(bool isDark READ isDark CONSTANT)
  Q_PROPERTY(QColor primary MEMBER primary)
  Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
  Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
  Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer)
  Q_PROPERTY(QColor primaryFixed MEMBER primaryFixed)
  Q_PROPERTY(QColor primaryFixedDim MEMBER primaryFixedDim)
  Q_PROPERTY(QColor onPrimaryFixed MEMBER onPrimaryFixed)
  Q_PROPERTY(QColor onPrimaryFixedVariant MEMBER onPrimaryFixedVariant)
  Q_PROPERTY(QColor secondary MEMBER secondary)
  Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
  Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer)
  Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer)
  Q_PROPERTY(QColor secondaryFixed MEMBER secondaryFixed)
  Q_PROPERTY(QColor secondaryFixedDim MEMBER secondaryFixedDim)
  Q_PROPERTY(QColor onSecondaryFixed MEMBER onSecondaryFixed)
  Q_PROPERTY(QColor onSecondaryFixedVariant MEMBER onSecondaryFixedVariant)
  Q_PROPERTY(QColor tertiary MEMBER tertiary)
  Q_PROPERTY(QColor onTertiary MEMBER onTertiary)
  Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer)
  Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer)
  Q_PROPERTY(QColor tertiaryFixed MEMBER tertiaryFixed)
  Q_PROPERTY(QColor tertiaryFixedDim MEMBER tertiaryFixedDim)
  Q_PROPERTY(QColor onTertiaryFixed MEMBER onTertiaryFixed)
  Q_PROPERTY(QColor onTertiaryFixedVariant MEMBER onTertiaryFixedVariant)
  Q_PROPERTY(QColor error MEMBER error)
  Q_PROPERTY(QColor onError MEMBER onError)
  Q_PROPERTY(QColor errorContainer MEMBER errorContainer)
  Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer)
  Q_PROPERTY(QColor surface MEMBER surface)
  Q_PROPERTY(QColor onSurface MEMBER onSurface)
  Q_PROPERTY(QColor surfaceDim MEMBER surfaceDim)
  Q_PROPERTY(QColor surfaceBright MEMBER surfaceBright)
  Q_PROPERTY(QColor surfaceContainerLowest MEMBER surfaceContainerLowest)
  Q_PROPERTY(QColor surfaceContainerLow MEMBER surfaceContainerLow)
  Q_PROPERTY(QColor surfaceContainer MEMBER surfaceContainer)
  Q_PROPERTY(QColor surfaceContainerHigh MEMBER surfaceContainerHigh)
  Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest)
  Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant)
  Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
  Q_PROPERTY(QColor outline MEMBER outline)
  Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
  Q_PROPERTY(QColor shadow MEMBER shadow)
  Q_PROPERTY(QColor scrim MEMBER scrim)
  Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface)
  Q_PROPERTY(QColor inverseOnSurface MEMBER inverseOnSurface)
  Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary)
  Q_PROPERTY(QColor surfaceTint MEMBER surfaceTint)

 public:
  // Q_ENUM registers the values with the meta-object, so the brightness property can carry them to
  // QML by name.
  enum class Brightness { Light, Dark };
  Q_ENUM(Brightness)

  Brightness brightness = Brightness::Light;
  // Every role starts as an invalid QColor until tonalSpot or a caller assigns it.
  QColor primary;
  QColor onPrimary;
  QColor primaryContainer;
  QColor onPrimaryContainer;
  QColor primaryFixed;
  QColor primaryFixedDim;
  QColor onPrimaryFixed;
  QColor onPrimaryFixedVariant;
  QColor secondary;
  QColor onSecondary;
  QColor secondaryContainer;
  QColor onSecondaryContainer;
  QColor secondaryFixed;
  QColor secondaryFixedDim;
  QColor onSecondaryFixed;
  QColor onSecondaryFixedVariant;
  QColor tertiary;
  QColor onTertiary;
  QColor tertiaryContainer;
  QColor onTertiaryContainer;
  QColor tertiaryFixed;
  QColor tertiaryFixedDim;
  QColor onTertiaryFixed;
  QColor onTertiaryFixedVariant;
  QColor error;
  QColor onError;
  QColor errorContainer;
  QColor onErrorContainer;
  QColor surface;
  QColor onSurface;
  QColor surfaceDim;
  QColor surfaceBright;
  QColor surfaceContainerLowest;
  QColor surfaceContainerLow;
  QColor surfaceContainer;
  QColor surfaceContainerHigh;
  QColor surfaceContainerHighest;
  QColor surfaceVariant;
  QColor onSurfaceVariant;
  QColor outline;
  QColor outlineVariant;
  QColor shadow;
  QColor scrim;
  QColor inverseSurface;
  QColor inverseOnSurface;
  QColor inversePrimary;
  QColor surfaceTint;

  // Derived from brightness instead of stored, so the two can never disagree.
  bool isDark() const { return brightness == Brightness::Dark; }

  // The tonal-spot scheme of the seed at standard contrast (the seed's alpha is ignored).
  static ColorScheme tonalSpot(QRgb seed, Brightness brightness);

  // The role of the given name (as in the property list), or an invalid colour.
  QColor role(const char* name) const;

  // The defaulted equality compares brightness and every role in declaration order, and new
  // members are included automatically.
  bool operator==(const ColorScheme&) const = default;
};

using Brightness = ColorScheme::Brightness;
