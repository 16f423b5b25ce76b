#pragma once

#include "core/preference/secret_store.h"

// The secret store on the platform's keychain (Secret Service on Linux, Credential Manager on
// Windows). All entries of the application live under one service name. There is no plain-text
// fallback: without a keychain every operation fails instead of writing secrets to disk.
class KeychainSecretStore final : public SecretStore {
 public:
  explicit KeychainSecretStore(QString service = defaultService());

  static QString defaultService();
  const QString& service() const { return service_; }

  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;

 private:
  QString service_;
};
