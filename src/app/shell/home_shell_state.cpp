#include "app/shell/home_shell_state.h"

#include "app/erp_app.h"
#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "core/notifications/notification_cubit.h"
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
  if (ERPApp* root = ERPApp::current())
    sources.notifications = qobject_cast<NotificationCubit*>(root->notifications());
  return sources;
}

HomeShellState::HomeShellState(QObject* parent)
    : HomeShellState(applicationSources(), LiveNotificationListener::kDefaultDuration, parent) {}

HomeShellState::HomeShellState(Sources sources, std::chrono::milliseconds snackBarDuration,
                               QObject* parent)
    : QObject(parent),
      banner_(new ShellBanner(sources.connectivity, sources.pendingCount, this)),
      snackBars_(new SnackBarQueue(this)),
      listener_(new LiveNotificationListener(snackBars_, snackBarDuration, this)) {
  listener_->follow(sources.notifications);
}
