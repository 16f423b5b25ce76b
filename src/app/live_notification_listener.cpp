/*
 * Turns notification state changes into snack bars. `follow` records the serial of the newest item
 * already listed, so that item is never shown, and then passes each `stateChanged` to `onState`.
 * `onState` compares the newest serial with the one kept from the previous state. A new serial
 * replaces the snack bar on screen with the title; an empty list clears the serial and drops the
 * live snack bars.
 */
#include "app/live_notification_listener.h"

#include "core/notifications/notification_cubit.h"
#include "core/widgets/snack_bar_queue.h"

LiveNotificationListener::LiveNotificationListener(SnackBarQueue* snackBars,
                                                   std::chrono::milliseconds duration,
                                                   QObject* parent)
    : QObject(parent), snackBars_(snackBars), duration_(duration) {}

void LiveNotificationListener::follow(NotificationCubit* notifications) {
  if (!notifications) return;
  const NotificationState& now = notifications->state();
  // The first item is the newest one.
  if (!now.items.isEmpty()) previous_ = now.items.first().serial;
  connect(notifications, &NotificationCubit::stateChanged, this,
          [this, notifications] { onState(notifications->state()); });
}

void LiveNotificationListener::onState(const NotificationState& state) {
  const std::optional<quint64> before = previous_;
  if (state.items.isEmpty()) {
    // Signed out: a title that arrived just before must not greet the sign-in page.
    previous_.reset();
    snackBars_->dropLive();
    return;
  }
  const AppNotification& newest = state.items.first();
  previous_ = newest.serial;
  // The same serial means a state change with no new arrival.
  if (before == newest.serial) return;
  snackBars_->hideCurrent();
  snackBars_->show({newest.title, duration_, {}, SnackBarQueue::Kind::Plain, true});
}
