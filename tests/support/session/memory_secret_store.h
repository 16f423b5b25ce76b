#pragma once

#include <QHash>
#include <QStringList>

#include "core/preference/secret_store.h"

// The secret store in memory, for unit tests. Every operation first yields to the event loop, as
// the platform store does, so callers that forget to await or rely on an order show up. Reads,
// writes or deletes can be made to fail; `log` records every operation when it completes
// ("read KEY", "write KEY", "remove KEY").
class MemorySecretStore final : public SecretStore {
 public:
  QCoro::Task<std::optional<QString>> read(QString key) override;
  QCoro::Task<void> write(QString key, QString value) override;
  QCoro::Task<void> remove(QString key) override;

  // No operation is under way.
  bool idle() const { return inFlight_ == 0; }

  QHash<QString, QString> values;
  QStringList log;
  bool failReads = false;
  bool failWrites = false;  // writes and deletes
  // Fails writes and deletes of these keys only.
  QStringList failingKeys;

 private:
  int inFlight_ = 0;
};
