/*
 * Builds the environment the running program uses: the configured asset folder, this profile's
 * application-data folder, and makers for the real preference and secret stores.
 */
#include "core/bootstrap/startup_environment.h"

#include <QStandardPaths>

#include "core/config/environments.h"
#include "core/connectivity/connectivity_monitor.h"
#include "core/preference/keychain_secret_store.h"
#include "core/preference/settings_preference_store.h"

StartupEnvironment StartupEnvironment::product() {
  StartupEnvironment env;
  env.assetDir = Environments::assetDir();
  env.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  env.makePreferenceStore = [] { return std::make_unique<SettingsPreferenceStore>(); };
  env.makeSecretStore = [] { return std::make_unique<KeychainSecretStore>(); };
  // An empty pointer: start-up then uses the platform's own monitor. `openUrl` and
  // `outboxDatabasePath` are left unset here, so the outbox goes to its default place.
  env.makeConnectivityMonitor = [] { return std::unique_ptr<ConnectivityMonitor>(); };
  return env;
}
