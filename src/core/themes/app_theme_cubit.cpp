/*
 * Keeps the appearance state. init() reads mode, colour and language from the preference cache;
 * each modify stores its one new choice and then publishes an AppThemeModified carrying the other
 * two current values. The current* readers fall back to the stored values while the state is an
 * AppThemeInitial without a colour or locale. The choose* entry points check QML input and pass
 * any exception, with its text, to fatal().
 */
#include "core/themes/app_theme_cubit.h"

#include <QJSEngine>

#include "core/async/detached.h"
#include "core/preference/user_preference_cache.h"
#include "core/registry/service_registry.h"
#include "core/themes/app_theme_data.h"
#include "core/utilities/logger.h"

namespace {
QColor defaultSeedColor() {
  return QColor::fromRgba(kDefaultSeedColor);
}

// Colours compare by their ARGB value whatever form they were given in.
QColor normalized(const QColor& color) {
  // fromRgba gives an RGB-spec colour with 8-bit channels, so QColor's ==, which also compares the
  // spec, ignores how the colour was given.
  return QColor::fromRgba(color.rgba());
}
}  // namespace

AppThemeCubit::AppThemeCubit(UserPreferenceCache& preferences, QObject* parent)
    : StateHolder(parent), preferences_(preferences) {}

QString AppThemeCubit::storedLanguage() const {
  const auto& preference = _cache().userPreference();
  // Without a loaded preference record, the language reads as zh_CN, the first supported locale.
  return preference ? preference->language : QStringLiteral("zh_CN");
}

ThemeMode AppThemeCubit::themeMode() const {
  return _cache().themeMode();
}

QColor AppThemeCubit::seedColor() const {
  return _cache().seedColorValue().value_or(defaultSeedColor());
}

ThemeMode AppThemeCubit::currentValue() const {
  // Both state alternatives carry themeMode, so the visitor needs no branch.
  return std::visit([](const auto& s) { return s.themeMode; }, state_.get());
}

QColor AppThemeCubit::currentSeedColor() const {
  if (const auto* initial = std::get_if<AppThemeInitial>(&state_.get())) {
    // An initial state that has no colour yet reads the stored one.
    return initial->seedColor ? *initial->seedColor : seedColor();
  }
  // Any state that is not AppThemeInitial is read as AppThemeModified.
  return std::get<AppThemeModified>(state_.get()).seedColor;
}

AppLocale AppThemeCubit::currentLocale() const {
  if (const auto* initial = std::get_if<AppThemeInitial>(&state_.get())) {
    return initial->locale ? *initial->locale : _localeFromString(storedLanguage());
  }
  return std::get<AppThemeModified>(state_.get()).locale;
}

void AppThemeCubit::init() {
  const ThemeMode mode = themeMode();
  const QColor seed = seedColor();
  const AppLocale locale = _localeFromString(storedLanguage());
  state_.publish(AppThemeInitial{mode, seed, locale});
}

void AppThemeCubit::modify(ThemeMode mode) {
  if (mode == currentValue()) return;
  // The store comes before publishing, so a throw here leaves the published state untouched.
  _cache().setMaterialThemeMode(mode);
  state_.publish(AppThemeModified{mode, currentSeedColor(), currentLocale()});
}

void AppThemeCubit::modifySeedColor(const QColor& color) {
  const QColor seed = normalized(color);
  // Both sides are normalized, so choosing the same colour again in another form stores nothing.
  if (seed == normalized(currentSeedColor())) return;
  _cache().setSeedColor(seed);
  state_.publish(AppThemeModified{currentValue(), seed, currentLocale()});
}

void AppThemeCubit::modifyLocale(const AppLocale& locale) {
  const QString text = locale.toString();
  // The value is rebuilt from text exactly as init() builds one from the stored language, so the
  // comparison matches like with like.
  const AppLocale wanted = _localeFromString(text);
  if (wanted == currentLocale()) return;
  // What gets stored is the given locale's own text, for example "en_US".
  _cache().setLanguage(text);
  state_.publish(AppThemeModified{currentValue(), currentSeedColor(), wanted});
}

AppLocale AppThemeCubit::_localeFromString(const QString& text) {
  // For example, "en-US" becomes "en_US" and returns the supported entry, "fr_FR_x" splits into
  // three parts and gives "fr" with no country, and "" gives an empty language.
  const QString name = QString(text).replace(QLatin1Char('-'), QLatin1Char('_'));
  for (const AppLocale& supported : supportedAppLocales()) {
    if (supported.toString() == name) return supported;
  }
  const QStringList parts = name.split(QLatin1Char('_'));
  if (parts.size() == 2) return {.languageCode = parts[0], .countryCode = parts[1]};
  return {.languageCode = parts[0], .countryCode = QString()};
}

QString AppThemeCubit::themeModeName() const {
  // The qualified call reaches the free function, not this member of the same name.
  return ::themeModeName(currentValue());
}

void AppThemeCubit::chooseThemeMode(const QString& name) {
  const std::optional<ThemeMode> mode = themeModeFromName(name);
  // An unknown name changes nothing.
  if (!mode) return;
  try {
    modify(*mode);
  } catch (...) {
    fatal(QStringLiteral("theme mode change failed"), currentExceptionText());
  }
}

void AppThemeCubit::chooseSeedColor(const QColor& color) {
  // An invalid colour is ignored rather than stored.
  if (!color.isValid()) return;
  try {
    modifySeedColor(color);
  } catch (...) {
    fatal(QStringLiteral("seed colour change failed"), currentExceptionText());
  }
}

void AppThemeCubit::chooseLocale(const QString& name) {
  try {
    // Any text is accepted; text that matches no supported locale is stored as parsed.
    modifyLocale(_localeFromString(name));
  } catch (...) {
    fatal(QStringLiteral("language change failed"), currentExceptionText());
  }
}

AppThemeCubit* AppThemeCubit::create(QQmlEngine*, QJSEngine*) {
  // Returns the registry's instance; CppOwnership keeps the QML engine from deleting it.
  AppThemeCubit* cubit = &locate<AppThemeCubit>();
  QJSEngine::setObjectOwnership(cubit, QJSEngine::CppOwnership);
  return cubit;
}
