/*
 * Formats a locale as language_country text. The supported list is a function-local static, built
 * on first use and then returned by reference on every call.
 */
#include "core/themes/app_locale.h"

QString AppLocale::toString() const {
  return countryCode.isEmpty() ? languageCode : languageCode + QLatin1Char('_') + countryCode;
}

QLocale AppLocale::toQLocale() const {
  return QLocale(toString());
}

const QList<AppLocale>& supportedAppLocales() {
  static const QList<AppLocale> locales{
      {.languageCode = QStringLiteral("zh"), .countryCode = QStringLiteral("CN")},
      {.languageCode = QStringLiteral("en"), .countryCode = QStringLiteral("US")}};
  return locales;
}
