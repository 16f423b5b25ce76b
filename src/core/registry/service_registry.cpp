/*
 * Maps types to singletons: resolve returns the kept instance or runs the key's factory once,
 * keeping its result and noting it in created_, which the destructor walks backwards. The
 * creating_ stack tracks nested factory runs, so a key asked for during its own creation is
 * reported as a cycle; current() falls back to a process-wide registry.
 */
#include "core/registry/service_registry.h"

#include <cxxabi.h>
#include <QStringList>

ServiceRegistry::~ServiceRegistry() {
  // An instance that is being destroyed may still look others up (a network reply aborted while
  // its client goes, say): it finds the ones still alive and never makes a new one.
  closing_ = true;
  // Ready instances from registerSingleton are in created_ too; a lazy key never looked up has
  // nothing to reset.
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
    auto found = entries_.find(*it);
    if (found != entries_.end()) found->second.instance.reset();
  }
}

QString ServiceRegistry::typeName(const std::type_index& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, freed below; when it fails, the raw implementation
  // name is used.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  QString name =
      status == 0 && demangled ? QString::fromUtf8(demangled) : QString::fromUtf8(type.name());
  std::free(demangled);
  return name;
}

ServiceRegistry::Entry& ServiceRegistry::add(const std::type_index& type) {
  if (entries_.count(type)) {
    throw RegistryError(("already registered: " + typeName(type)).toStdString());
  }
  order_.push_back(type);
  return entries_[type];
}

void* ServiceRegistry::resolve(const std::type_index& type) {
  auto it = entries_.find(type);
  if (it == entries_.end()) {
    throw RegistryError(("not registered: " + typeName(type)).toStdString());
  }
  Entry& e = it->second;
  if (e.instance) return e.instance.get();
  if (closing_)
    throw RegistryError(("registry is being destroyed: " + typeName(type)).toStdString());
  // For A whose factory gets B, whose factory gets A, the message reads "factory cycle: A -> B ->
  // A".
  if (e.creating) {
    QStringList chain;
    for (const auto& t : creating_) chain << typeName(t);
    chain << typeName(type);
    throw RegistryError(("factory cycle: " + chain.join(QStringLiteral(" -> "))).toStdString());
  }
  e.creating = true;
  creating_.push_back(type);
  std::shared_ptr<void> made;
  // Both paths undo the flag and the stack entry, so a key whose factory threw can be looked up
  // again.
  try {
    made = e.factory();
  } catch (...) {
    // The entry may have moved if the factory registered keys; look it up again.
    entries_[type].creating = false;
    creating_.pop_back();
    throw;
  }
  Entry& entry = entries_[type];
  entry.creating = false;
  creating_.pop_back();
  // The instance stays empty here, so a later lookup runs the factory again.
  if (!made) throw RegistryError(("factory made nothing: " + typeName(type)).toStdString());
  entry.instance = std::move(made);
  created_.push_back(type);
  return entry.instance.get();
}

QStringList ServiceRegistry::registrationOrder() const {
  QStringList names;
  for (const auto& t : order_) names << typeName(t);
  return names;
}

namespace {
ServiceRegistry*& currentSlot() {
  static ServiceRegistry* slot = nullptr;
  return slot;
}
}  // namespace

ServiceRegistry& ServiceRegistry::current() {
  if (!currentSlot()) {
    static ServiceRegistry processRegistry;
    return processRegistry;
  }
  return *currentSlot();
}

ServiceRegistry* ServiceRegistry::setCurrent(ServiceRegistry* registry) {
  ServiceRegistry* previous = currentSlot();
  currentSlot() = registry;
  return previous;
}
