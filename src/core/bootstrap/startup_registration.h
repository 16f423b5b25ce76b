#pragma once

#include <functional>
#include <memory>

#include "core/registry/service_registry.h"

// One line of start-up's list of registry keys: how the key is registered and, for repositories
// that register outbox handlers when they are made, how start-up makes them once the outbox
// exists, before its replayer first drains.
struct StartupRegistration {
  std::function<void(ServiceRegistry&)> registerKey;
  // Unset for every key that registers no outbox handlers.
  std::function<void(ServiceRegistry&)> makeForOutbox;
};

// A key made at its first lookup by `make`, which takes what it needs from the registry it is
// given.
template <class T>
StartupRegistration lazyKey(std::function<std::unique_ptr<T>(ServiceRegistry&)> make) {
  return {[make = std::move(make)](ServiceRegistry& registry) {
            registry.registerLazySingleton<T>([make, &registry] { return make(registry); });
          },
          {}};
}

// A repository that registers outbox handlers when it is made: lazy like any other key, and made
// by start-up as soon as the outbox exists.
template <class T>
StartupRegistration outboxKey(std::function<std::unique_ptr<T>(ServiceRegistry&)> make) {
  StartupRegistration registration = lazyKey<T>(std::move(make));
  registration.makeForOutbox = [](ServiceRegistry& registry) { registry.get<T>(); };
  return registration;
}
