#pragma once

#include <QLocale>
#include <QString>

// A language choice as the user's preference keeps it: a language code and an optional country
// code. Unlike QLocale it can hold a language without a country ("en"), so such a stored choice
// stays itself until the catalogs resolve it.
struct AppLocale {
  QString languageCode;
  QString countryCode;  // empty: none

  // "zh_CN", or the language alone when there is no country.
  QString toString() const;
  QLocale toQLocale() const;

  bool operator==(const AppLocale&) const = default;
};

// The locales the application has texts for, in order of preference: zh_CN, en_US.
const QList<AppLocale>& supportedAppLocales();
