/*
 * Maps the locales a user asks for onto the two that have texts, matching language and country
 * first and then language alone.
 */
#include "core/l10n/app_localization_delegate.h"

#include "l10n/s.h"

QList<QLocale> AppLocalizationDelegate::supportedLocales() {
  return {QLocale(QLocale::Chinese, QLocale::China),
          QLocale(QLocale::English, QLocale::UnitedStates)};
}

bool AppLocalizationDelegate::isSupported(const QLocale& locale) {
  for (const QLocale& supported : supportedLocales())
    if (supported.language() == locale.language()) return true;
  return false;
}

// Each preferred locale is tried in full before the next one, so [en_GB, zh_CN] gives en_US, not
// zh_CN.
QLocale AppLocalizationDelegate::resolve(const QList<QLocale>& preferred) {
  const QList<QLocale> supported = supportedLocales();
  for (const QLocale& wanted : preferred) {
    for (const QLocale& s : supported)
      if (s.language() == wanted.language() && s.territory() == wanted.territory()) return s;
    for (const QLocale& s : supported)
      if (s.language() == wanted.language()) return s;
  }
  // supportedLocales lists zh_CN first, which makes it the fallback.
  return supported.first();
}

S& AppLocalizationDelegate::load(const QLocale& locale) {
  return S::load(locale);
}
