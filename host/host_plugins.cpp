/*
 * Fills the engine environment's factories and URL opener from the host's platform services, one
 * registrar per plugin. Each factory makes a new monitor or secret store every time it is called.
 */
#include "host_plugins.h"

#include <QDesktopServices>
#include <QStringList>

#include "core/connectivity/network_information_monitor.h"
#include "core/preference/keychain_secret_store.h"
#include "view_controller.h"

void host_plugins::registerConnectivity(PluginRegistrar& registrar) {
  registrar.environment().makeConnectivityMonitor = [] {
    return std::make_unique<NetworkInformationMonitor>();
  };
}

void host_plugins::registerSecureStorage(PluginRegistrar& registrar) {
  registrar.environment().makeSecretStore = [] { return std::make_unique<KeychainSecretStore>(); };
}

void host_plugins::registerUrlLauncher(PluginRegistrar& registrar) {
  // Only web and mail addresses leave the program: a file or another program's scheme could run
  // something on the machine.
  registrar.environment().openUrl = [](const QUrl& url) {
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto")};
    // The scheme is compared in lower case, so "HTTPS" passes and "file" does not. The answer is
    // false for an invalid or refused address, and otherwise whether the system opened it.
    return url.isValid() && allowed.contains(url.scheme().toLower()) &&
           QDesktopServices::openUrl(url);
  };
}

void registerHostPlugins(ViewController& controller) {
  host_plugins::registerConnectivity(controller.registrarFor(host_plugins::kConnectivity));
  host_plugins::registerSecureStorage(controller.registrarFor(host_plugins::kSecureStorage));
  controller.registrarFor(host_plugins::kCrashReporting);
  host_plugins::registerUrlLauncher(controller.registrarFor(host_plugins::kUrlLauncher));
}
