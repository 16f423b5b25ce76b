#pragma once

#include <QString>
#include <QUrl>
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
  // The application-data folder of this user profile, where the single-copy lock lives.
  QString dataDir;
  std::function<std::unique_ptr<PreferenceStore>()> makePreferenceStore;
  std::function<std::unique_ptr<SecretStore>()> makeSecretStore;
  // Null: the platform's own monitor.
  std::function<std::unique_ptr<ConnectivityMonitor>()> makeConnectivityMonitor;
  // Opens a web or mail address in the system's program for it; set by the host.
  std::function<bool(const QUrl&)> openUrl;
  // The offline queue's database; empty: outbox.sqlite in the application's data folder.
  QString outboxDatabasePath;

  static StartupEnvironment product();
};
