#include "app/shell/home_shell_state.h"

#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"

namespace {
template <class T>
T* registered(ServiceRegistry& registry) {
  return registry.isRegistered<T>() ? &registry.get<T>() : nullptr;
}
}  // namespace

HomeShellState::Sources HomeShellState::applicationSources() {
  ServiceRegistry& registry = ServiceRegistry::current();
  Sources sources;
  sources.connectivity = registered<ConnectivityBloc>(registry);
  sources.pendingCount = registered<OutboxService>(registry);
  return sources;
}

HomeShellState::HomeShellState(QObject* parent) : HomeShellState(applicationSources(), parent) {}

HomeShellState::HomeShellState(Sources sources, QObject* parent)
    : QObject(parent), banner_(new ShellBanner(sources.connectivity, sources.pendingCount, this)) {}
