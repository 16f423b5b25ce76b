/*
 * Declares the value types for one text style and the whole type scale, which QML reads as
 * appTextStyle and appTextTheme and which appTextTheme() fills. Every field is published as a
 * MEMBER property with no NOTIFY, so QML sees a change only when the whole value is replaced. The
 * defaulted == compares every field, so themes that differ only in one colour are unequal.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>

#include "core/themes/color_scheme.h"

// One text style. Sizes are pixel sizes; `height` is the line height as a multiple of the size.
struct AppTextStyle {
  // A gadget has no signals, so this is passed around as a plain value.
  Q_GADGET
  QML_VALUE_TYPE(appTextStyle)
  Q_PROPERTY(double pixelSize MEMBER pixelSize)
  Q_PROPERTY(int weight MEMBER weight)
  Q_PROPERTY(double height MEMBER height)
  Q_PROPERTY(double letterSpacing MEMBER letterSpacing)
  Q_PROPERTY(QColor color MEMBER color)

 public:
  // A default-built style has zero size, weight and height and an invalid colour.
  double pixelSize = 0;
  int weight = 0;
  // For example, 1.2 on a 20 px size gives a 24 px line.
  double height = 0;
  // Kept as a field so QML can read it, though appTextTheme() always sets it to 0.
  double letterSpacing = 0;
  QColor color;

  // Colour is included, so two styles that differ only in colour are unequal.
  bool operator==(const AppTextStyle&) const = default;
};

// The fifteen styles of the type scale.
struct AppTextTheme {
  // Holds one AppTextStyle per role, each copied whole into QML.
  Q_GADGET
  QML_VALUE_TYPE(appTextTheme)
  Q_PROPERTY(AppTextStyle displayLarge MEMBER displayLarge)
  Q_PROPERTY(AppTextStyle displayMedium MEMBER displayMedium)
  Q_PROPERTY(AppTextStyle displaySmall MEMBER displaySmall)
  Q_PROPERTY(AppTextStyle headlineLarge MEMBER headlineLarge)
  Q_PROPERTY(AppTextStyle headlineMedium MEMBER headlineMedium)
  Q_PROPERTY(AppTextStyle headlineSmall MEMBER headlineSmall)
  Q_PROPERTY(AppTextStyle titleLarge MEMBER titleLarge)
  Q_PROPERTY(AppTextStyle titleMedium MEMBER titleMedium)
  Q_PROPERTY(AppTextStyle titleSmall MEMBER titleSmall)
  Q_PROPERTY(AppTextStyle bodyLarge MEMBER bodyLarge)
  Q_PROPERTY(AppTextStyle bodyMedium MEMBER bodyMedium)
  Q_PROPERTY(AppTextStyle bodySmall MEMBER bodySmall)
  Q_PROPERTY(AppTextStyle labelLarge MEMBER labelLarge)
  Q_PROPERTY(AppTextStyle labelMedium MEMBER labelMedium)
  Q_PROPERTY(AppTextStyle labelSmall MEMBER labelSmall)

 public:
  // Display styles run from 32 down to 24 px in appTextTheme().
  AppTextStyle displayLarge;
  AppTextStyle displayMedium;
  AppTextStyle displaySmall;
  AppTextStyle headlineLarge;
  AppTextStyle headlineMedium;
  AppTextStyle headlineSmall;
  AppTextStyle titleLarge;
  AppTextStyle titleMedium;
  AppTextStyle titleSmall;
  AppTextStyle bodyLarge;
  AppTextStyle bodyMedium;
  AppTextStyle bodySmall;
  AppTextStyle labelLarge;
  AppTextStyle labelMedium;
  AppTextStyle labelSmall;

  // Compares all fifteen styles field by field.
  bool operator==(const AppTextTheme&) const = default;
};

// The type scale of the application, every style in the scheme's onSurface colour.
AppTextTheme appTextTheme(const ColorScheme& scheme);
