#pragma once

#include "core/registry/service_registry.h"

// Installs a fresh registry as the current one for the lifetime of the fixture.
class ScopedTestRegistry {
 public:
  ScopedTestRegistry() : previous_(ServiceRegistry::setCurrent(&registry_)) {}
  ~ScopedTestRegistry() { ServiceRegistry::setCurrent(previous_); }
  ServiceRegistry& operator*() { return registry_; }
  ServiceRegistry* operator->() { return &registry_; }

 private:
  ServiceRegistry registry_;
  ServiceRegistry* previous_;
};
