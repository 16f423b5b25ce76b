#pragma once

#include <QList>
#include <QString>
#include <functional>

class ServiceRegistry;
struct StartupEnvironment;

// One registry key that start-up registers, at its place in the registration order. Features
// add the keys of their repositories where they define them (StartupRegistrar), so start-up never
// needs editing when a feature arrives.
struct StartupRegistration {
  // Place in the order of registration (1 is registered first).
  int slot = 0;
  QString name;
  std::function<void(ServiceRegistry&, const StartupEnvironment&)> registerKey;
  // Looks the key up once the outbox exists, before its replayer first drains: repositories that
  // register outbox handlers when they are made. Unset for every other key.
  std::function<void(ServiceRegistry&)> makeForOutbox;
};

class StartupRegistrations {
 public:
  void add(StartupRegistration registration);
  // The registrations with slots in [from, to], in slot order.
  QList<StartupRegistration> inSlots(int from, int to) const;

  // The application's list, filled as the library loads.
  static StartupRegistrations& application();

 private:
  QList<StartupRegistration> list_;
};

// Adds a registration to the application's list when the library loads:
//   static const StartupRegistrar wms({13, "WmsRepository", registerFn, makeFn});
struct StartupRegistrar {
  explicit StartupRegistrar(StartupRegistration registration) {
    StartupRegistrations::application().add(std::move(registration));
  }
};
