/*
 * Turns a start-up exception into a message and shows it in a window built from QML. The two known
 * causes load the stored language before reading their catalog text. Any other failure gives its
 * own text, and the language is not loaded then.
 */
#include "app/startup_failure.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include "core/async/detached.h"
#include "core/bootstrap/instance_lock.h"
#include "core/bootstrap/startup_environment.h"
#include "core/l10n/app_localization_delegate.h"
#include "core/navigation/app_urls.h"
#include "core/preference/keychain_secret_store.h"
#include "core/preference/preference_store.h"
#include "core/preference/user_preference_cache.h"
#include "l10n/s.h"

namespace {

// Loads the catalog of the stored language; start-up may have failed before it did.
void loadStoredLanguage(const StartupEnvironment& env) {
  // Without a preference store factory, the catalog stays as loaded.
  if (!env.makePreferenceStore) return;
  try {
    const std::unique_ptr<PreferenceStore> store = env.makePreferenceStore();
    const QString language = UserPreferenceCache(*store).loadUserPreference().language;
    // The stored language is matched against the catalog's languages before loading.
    AppLocalizationDelegate::load(AppLocalizationDelegate::resolve({QLocale(language)}));
  } catch (...) {
    // The catalog's fallback language then.
  }
}

}  // namespace

QString startup_failure::message(std::exception_ptr failure, const StartupEnvironment& env) {
  try {
    // Rethrowing lets the catch clauses select the message by exception type.
    std::rethrow_exception(failure);
  } catch (const AlreadyRunningError&) {
    loadStoredLanguage(env);
    return S::of().startupAlreadyRunning();
  } catch (const SecretServiceUnavailable&) {
    loadStoredLanguage(env);
    return S::of().startupNoKeyring();
  } catch (...) {
    // Any other failure's own text, not translated.
    return currentExceptionText();
  }
}

QQuickWindow* startup_failure::showWindow(QQmlEngine& engine, const QString& message) {
  QQmlComponent component(&engine, AppUrls::url(AppUrls::StartupFailureWindow));
  QObject* made = component.createWithInitialProperties(
      {{QStringLiteral("message"), message}, {QStringLiteral("closeText"), S::of().cameraClose()}});
  auto* window = qobject_cast<QQuickWindow*>(made);
  // The document may produce nothing or an object that is not a window; either is deleted and null
  // is returned.
  if (!window) {
    delete made;
    return nullptr;
  }
  // Parented to the engine, so the window stays alive after the local component goes and is
  // destroyed with the engine.
  made->setParent(&engine);
  return window;
}
