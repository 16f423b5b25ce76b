#include "support/session/memory_secret_store.h"

#include "support/session/await_task.h"

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key) {
  co_await yieldToEventLoop();
  if (failReads) throw SecretStoreError("injected read failure: " + key.toStdString());
  log << QStringLiteral("read ") + key;
  auto it = values.constFind(key);
  if (it == values.constEnd()) co_return std::nullopt;
  co_return *it;
}

QCoro::Task<void> MemorySecretStore::write(QString key, QString value) {
  co_await yieldToEventLoop();
  if (failWrites || failingKeys.contains(key))
    throw SecretStoreError("injected write failure: " + key.toStdString());
  log << QStringLiteral("write ") + key;
  values.insert(key, value);
}

QCoro::Task<void> MemorySecretStore::remove(QString key) {
  co_await yieldToEventLoop();
  if (failWrites || failingKeys.contains(key))
    throw SecretStoreError("injected delete failure: " + key.toStdString());
  log << QStringLiteral("remove ") + key;
  values.remove(key);
}
