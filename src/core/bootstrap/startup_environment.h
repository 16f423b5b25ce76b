#pragma once

#include <QString>
#include <functional>
#include <memory>

class PreferenceStore;
class SecretStore;
class ConnectivityMonitor;

// What start-up takes from the machine it runs on. The program uses the real ones; start-up
// tests put a test asset folder, a temporary preference file and in-memory stores here.
struct StartupEnvironment {
  // Folder holding the configuration file.
  QString assetDir;
  std::function<std::unique_ptr<PreferenceStore>()> makePreferenceStore;
  std::function<std::unique_ptr<SecretStore>()> makeSecretStore;
  // Null: the platform's own monitor.
  std::function<std::unique_ptr<ConnectivityMonitor>()> makeConnectivityMonitor;
  // The offline queue's database; empty: outbox.sqlite in the application's data folder.
  QString outboxDatabasePath;

  static StartupEnvironment product();
};
