#pragma once

#include <QStringList>

class PluginRegistrar;
class ViewController;

namespace host_plugins {
// The registrar names of the host's plugins, in the order they are registered.
inline const QString kConnectivity = QStringLiteral("TarvoltConnectivityPlugin");
inline const QString kSecureStorage = QStringLiteral("TarvoltSecureStoragePlugin");
inline const QString kCrashReporting = QStringLiteral("TarvoltCrashReportingPlugin");
inline const QString kUrlLauncher = QStringLiteral("TarvoltUrlLauncherPlugin");

// The connectivity monitor over the platform's network information.
void registerConnectivity(PluginRegistrar& registrar);
// The secret store over the system keyring.
void registerSecureStorage(PluginRegistrar& registrar);
// Web and mail addresses open in the system's programs for them.
void registerUrlLauncher(PluginRegistrar& registrar);
}  // namespace host_plugins

// Registers the host's plugins with the engine of `controller`, each on its own registrar, in
// this order: connectivity, secure storage, crash reporting (which has no part in the host: its
// registrar is taken and nothing is registered), URL launcher.
void registerHostPlugins(ViewController& controller);
