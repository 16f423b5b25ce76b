#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QString>

#include "core/state/state_holder.h"
#include "core/themes/app_theme_state.h"

class QJSEngine;
class QQmlEngine;
class UserPreferenceCache;

// The application-wide holder of the appearance choices. Every choice is stored through the
// UserPreferenceCache it is given (theme mode and language in the preference record, the colour
// under "SEED_COLOR") and survives a restart. A choice equal to the current one stores and
// publishes nothing. The changes run synchronously because the preference store is synchronous;
// a store failure is thrown to the caller and leaves the state as it was.
class AppThemeCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // For QML: the current choices as texts and colour.
  Q_PROPERTY(QString themeModeName READ themeModeName NOTIFY stateChanged)
  Q_PROPERTY(QColor seedColor READ currentSeedColor NOTIFY stateChanged)
  Q_PROPERTY(QString localeName READ localeName NOTIFY stateChanged)

 public:
  // Not default-constructible: QML asks create() for the registry's instance instead of making
  // its own. `preferences` must outlive the holder.
  explicit AppThemeCubit(UserPreferenceCache& preferences, QObject* parent = nullptr);

  const AppThemeState& state() const { return state_.get(); }

  // The stored theme mode (system when no preference is loaded); the theme follows this one.
  ThemeMode themeMode() const;
  // The stored seed colour, or the default accent when none is stored.
  QColor seedColor() const;
  // The theme mode of the current state.
  ThemeMode currentValue() const;
  QColor currentSeedColor() const;
  AppLocale currentLocale() const;

  // Publishes AppThemeInitial with the stored choices.
  void init();
  void modify(ThemeMode mode);
  void modifySeedColor(const QColor& color);
  void modifyLocale(const AppLocale& locale);

  // "-" reads as "_"; a supported locale's text gives it; otherwise "language_country" gives both
  // and any other shape keeps the first part as the language.
  static AppLocale _localeFromString(const QString& text);

  // QML entry points of the appearance card: a failure is logged, never thrown into QML.
  Q_INVOKABLE void chooseThemeMode(const QString& name);
  Q_INVOKABLE void chooseSeedColor(const QColor& color);
  Q_INVOKABLE void chooseLocale(const QString& name);

  // QML's AppThemeCubit is the registry's instance; QML never owns it.
  static AppThemeCubit* create(QQmlEngine* qml, QJSEngine* js);

 private:
  QString themeModeName() const;
  QString localeName() const { return currentLocale().toString(); }
  UserPreferenceCache& _cache() const { return preferences_; }
  QString storedLanguage() const;

  UserPreferenceCache& preferences_;
  // The first state has no colour and no locale, so init() always publishes.
  StateCell<AppThemeState> state_{*this, AppThemeInitial{}};
};
