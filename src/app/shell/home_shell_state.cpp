/*
 * Gathers the shell's sources from the service registry and builds the banner over them; any
 * source not registered stays null, which the banner and QML read as "none".
 */
#include "app/shell/home_shell_state.h"

#include "app/erp_app.h"
#include "core/connectivity/connectivity_bloc.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"

HomeShellState::Sources HomeShellState::applicationSources() {
  ServiceRegistry& registry = ServiceRegistry::current();
  Sources sources;
  sources.connectivity = registry.find<ConnectivityBloc>();
  sources.pendingCount = registry.find<OutboxService>();
  // Without a registered root object, `refusals` stays null: no warnings are shown.
  if (ERPApp* app = registry.find<ERPApp>()) sources.refusals = app->outboxRefusals();
  return sources;
}

HomeShellState::HomeShellState(QObject* parent) : HomeShellState(applicationSources(), parent) {}

// The banner is parented to this state, so it goes with the shell.
HomeShellState::HomeShellState(Sources sources, QObject* parent)
    : QObject(parent),
      banner_(new ShellBanner(sources.connectivity, sources.pendingCount, this)),
      refusals_(sources.refusals) {}
