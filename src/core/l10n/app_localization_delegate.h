#pragma once

#include <QList>
#include <QLocale>

class S;

// Which languages the program has texts for, and how any locale that the user or the system asks
// for is brought to one of them. Simplified Chinese is the default and the fallback.
class AppLocalizationDelegate {
 public:
  // zh_CN, then en_US.
  static QList<QLocale> supportedLocales();
  // True when the locale's language is that of a supported locale; country and script are not
  // looked at (zh_TW and a bare "en" are supported, fr_FR is not).
  static bool isSupported(const QLocale& locale);
  // The supported locale for the user's preferred locales, taken in order: a supported locale
  // itself, or else the first supported locale with its language, decides; zh_CN when none does.
  static QLocale resolve(const QList<QLocale>& preferred);
  // Loads the locale's catalog and makes it current; answers the accessor.
  static S& load(const QLocale& locale);
};
