#pragma once

#include <QString>
#include <QStringList>

#include "core/utilities/platform.h"

// The application's font family and the families tried, in order, for characters it lacks.
class AppFont {
 public:
  enum class Platform { Windows, Apple, Other };

  static QString fontFamily() { return QStringLiteral("Noto Sans SC"); }

  // The fallback list of the platform this build runs on, made anew on each call.
  static QStringList fontFamilyFallback();
  static QStringList emojiFontFamily();

  // The same lists for a given platform (the running one is chosen at build time).
  static QStringList fontFamilyFallbackFor(Platform platform);
  static QStringList emojiFontFamilyFor(Platform platform);

  static constexpr Platform currentPlatform() {
#if defined(Q_OS_WIN) || defined(_WIN32)
    return Platform::Windows;
#else
    return PlatformUtils::isApple() ? Platform::Apple : Platform::Other;
#endif
  }
};
