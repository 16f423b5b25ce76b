#pragma once

#include <QString>

// The Idempotency-Key that server calls carry while a scope is open: every call that enters the
// transport then (synchronously, on this thread) is sent with it. The offline queue opens one
// around the start of each replay, so that a server that honours the header performs an operation
// once even when the answer to an earlier attempt was lost. Calls made outside a scope carry none.
//
// The scope ends with the synchronous part of what it encloses: a coroutine that makes a call
// after it has suspended takes `current()` at its start and opens its own scope around that call.
class IdempotencyScope {
 public:
  explicit IdempotencyScope(QString key);
  ~IdempotencyScope();
  IdempotencyScope(const IdempotencyScope&) = delete;
  IdempotencyScope& operator=(const IdempotencyScope&) = delete;

  // The key of the innermost open scope; empty when none is open.
  static QString current();

  static constexpr const char* kHeader = "Idempotency-Key";

 private:
  QString previous_;
};
