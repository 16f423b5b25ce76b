/*
 * Keeps the running keys in a set that each scope reaches through a weak pointer, and runs
 * `changed` whenever a key is added or removed.
 */
#include "core/widgets/in_flight.h"

InFlight::InFlight(std::function<void()> changed) : keys_(std::make_shared<Keys>()) {
  keys_->changed = std::move(changed);
}

std::optional<InFlight::Scope> InFlight::tryBegin(const QString& key) {
  if (keys_->running.contains(key)) return std::nullopt;
  keys_->running.insert(key);
  if (keys_->changed) keys_->changed();
  return Scope(keys_, key);
}

InFlight::Scope::~Scope() {
  // A moved-from scope has no keys left to end.
  const std::shared_ptr<Keys> keys = keys_.lock();
  if (!keys) return;
  keys_.reset();
  // `changed` runs only when the key was still in the set.
  if (keys->running.remove(key_) && keys->changed) keys->changed();
}
