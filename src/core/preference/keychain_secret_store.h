#pragma once

#include <chrono>

#include "core/preference/secret_store.h"

// The platform's keychain is not there or does not answer (on Linux: no Secret Service, such as
// gnome-keyring, is running or it is stuck).
class SecretServiceUnavailable : public SecretStoreError {
 public:
  using SecretStoreError::SecretStoreError;
};

// The secret store on the platform's keychain (Secret Service on Linux, Credential Manager on
// Windows). All entries of the application live under one service name. There is no plain-text
// fallback: without a keychain every operation fails instead of writing secrets to disk. An
// operation that gets no answer within `answerTime` fails with SecretServiceUnavailable instead
// of waiting for the bus's own time-out.
class KeychainSecretStore final : public SecretStore {
 public:
  static constexpr std::chrono::milliseconds kDefaultAnswerTime{5000};

  explicit KeychainSecretStore(QString service = defaultService(),
                               std::chrono::milliseconds answerTime = kDefaultAnswerTime);

  static QString defaultService();
  const QString& service() const { return service_; }

  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;

 private:
  QString service_;
  std::chrono::milliseconds answerTime_;
};
