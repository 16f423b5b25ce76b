#include "app/shell/home_shell_state.h"

#include "app/erp_app.h"
#include "core/logic/check_connectivity/connectivity_bloc.h"
#include "core/notifications/notification_cubit.h"
#include "core/outbox/outbox_service.h"
#include "core/registry/service_registry.h"

HomeShellState::Sources HomeShellState::applicationSources() {
  ServiceRegistry& registry = ServiceRegistry::current();
  Sources sources;
  sources.connectivity = registry.find<ConnectivityBloc>();
  sources.pendingCount = registry.find<OutboxService>();
  if (ERPApp* root = registry.find<ERPApp>())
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
