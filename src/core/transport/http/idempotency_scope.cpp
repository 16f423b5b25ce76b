/*
 * Holds the current key per thread; each scope saves the key it replaces and restores it when
 * destroyed, so scopes nest.
 */
#include "core/transport/http/idempotency_scope.h"

namespace {

thread_local QString currentKey;

}  // namespace

IdempotencyScope::IdempotencyScope(QString key) : previous_(std::move(currentKey)) {
  currentKey = std::move(key);
}

IdempotencyScope::~IdempotencyScope() {
  currentKey = std::move(previous_);
}

QString IdempotencyScope::current() {
  return currentKey;
}
