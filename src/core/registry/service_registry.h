#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

class RegistryError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The application's registry of singletons, keyed by type. A key holds a ready instance or a
// factory that runs at the first lookup and whose result is kept. Instances are destroyed in the
// reverse order of their creation when the registry goes. One registry is current for the
// process; tests install their own.
class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ~ServiceRegistry();
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

  template <class T>
  void registerSingleton(std::unique_ptr<T> instance) {
    Entry& e = add(typeid(T));
    e.instance =
        std::shared_ptr<void>(instance.release(), [](void* p) { delete static_cast<T*>(p); });
    created_.push_back(typeid(T));
  }

  template <class T>
  void registerLazySingleton(std::function<std::unique_ptr<T>()> factory) {
    Entry& e = add(typeid(T));
    e.factory = [f = std::move(factory)]() -> std::shared_ptr<void> {
      std::unique_ptr<T> made = f();
      if (!made) return nullptr;
      return std::shared_ptr<void>(made.release(), [](void* p) { delete static_cast<T*>(p); });
    };
  }

  // The instance for T; runs its factory on the first lookup. Throws RegistryError for a key that
  // is not registered, a factory that needs itself, a factory that made nothing, or a key whose
  // instance is not there while the registry is being destroyed.
  template <class T>
  T& get() {
    return *static_cast<T*>(resolve(typeid(T)));
  }

  // The instance for T, or null when T is not registered (made at the first lookup as by get).
  template <class T>
  T* find() {
    if (!isRegistered<T>()) return nullptr;
    // Nothing is made while the registry goes: what is already gone, or was never made, is absent.
    if (closing_ && !isCreated<T>()) return nullptr;
    return &get<T>();
  }

  template <class T>
  bool isRegistered() const {
    return entries_.count(typeid(T)) > 0;
  }

  // Whether T's instance exists already (a lazy key that nobody looked up has none).
  template <class T>
  bool isCreated() const {
    auto it = entries_.find(typeid(T));
    return it != entries_.end() && it->second.instance != nullptr;
  }

  // Readable type names of the keys, in the order they were registered.
  QStringList registrationOrder() const;

  static ServiceRegistry& current();
  // Makes `registry` the current one (nullptr restores the process's own); returns the previous.
  static ServiceRegistry* setCurrent(ServiceRegistry* registry);

  static QString typeName(const std::type_index& type);

 private:
  // Set while the destructor destroys the instances: no factory runs then.
  bool closing_ = false;
  struct Entry {
    std::shared_ptr<void> instance;
    std::function<std::shared_ptr<void>()> factory;
    bool creating = false;
  };
  Entry& add(const std::type_index& type);
  void* resolve(const std::type_index& type);

  std::unordered_map<std::type_index, Entry> entries_;
  std::vector<std::type_index> order_;
  std::vector<std::type_index> created_;
  std::vector<std::type_index> creating_;
};

// Shorthand for a lookup in the current registry.
template <class T>
T& locate() {
  return ServiceRegistry::current().get<T>();
}
