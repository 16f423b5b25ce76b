#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>
#include <stdexcept>

// A read, write or delete that the secret store refused. The message names the key, never the
// value.
class SecretStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The encrypted store for tokens and the remembered password. Asynchronous: the platform's store
// may answer later (a D-Bus round trip, an unlock prompt). Failures throw SecretStoreError.
class SecretStore {
 public:
  virtual ~SecretStore() = default;

  // The value under `key`, or absent when there is none.
  virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
  virtual QCoro::Task<void> write(QString key, QString value) = 0;
  // Deleting a key that is not there is not an error.
  virtual QCoro::Task<void> remove(QString key) = 0;
};
