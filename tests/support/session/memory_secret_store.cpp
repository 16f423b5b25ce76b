/*
 * Each operation joins the store's in-flight count, yields one event-loop turn, then checks the
 * injected failures before it logs and applies its change; idle() reads that count. A failing
 * operation throws after the yield, so it is never logged and leaves values unchanged.
 */
#include "support/session/memory_secret_store.h"

#include "support/session/await_task.h"

namespace {
// Counts an operation as under way from its call until it ends, however it ends.
class InFlight {
 public:
  explicit InFlight(int& count) : count_(count) { ++count_; }
  ~InFlight() { --count_; }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  int& count_;
};
}  // namespace

QCoro::Task<std::optional<QString>> MemorySecretStore::read(QString key) {
  // The guard lives across the yield and any throw, so the count drops however the coroutine ends.
  const InFlight operation(inFlight_);
  co_await yieldToEventLoop();
  if (failReads) throw SecretStoreError("injected read failure: " + key.toStdString());
  log << QStringLiteral("read ") + key;
  auto it = values.constFind(key);
  if (it == values.constEnd()) co_return std::nullopt;
  co_return *it;
}

QCoro::Task<void> MemorySecretStore::write(QString key, QString value) {
  const InFlight operation(inFlight_);
  co_await yieldToEventLoop();
  if (failWrites || failingKeys.contains(key))
    throw SecretStoreError("injected write failure: " + key.toStdString());
  log << QStringLiteral("write ") + key;
  values.insert(key, value);
}

QCoro::Task<void> MemorySecretStore::remove(QString key) {
  const InFlight operation(inFlight_);
  co_await yieldToEventLoop();
  if (failWrites || failingKeys.contains(key))
    throw SecretStoreError("injected delete failure: " + key.toStdString());
  log << QStringLiteral("remove ") + key;
  values.remove(key);
}
