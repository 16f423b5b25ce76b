/*
 * Works like the core listener but reads a `LiveNotificationFeed`. It keeps the newest serial seen
 * and shows a title only when that serial differs from the one before.
 */
#include "app/shell/live_notification_listener.h"

#include "app/shell/snack_bar_queue.h"

LiveNotificationListener::LiveNotificationListener(SnackBarQueue* snackBars,
                                                   std::chrono::milliseconds duration,
                                                   QObject* parent)
    : QObject(parent), snackBars_(snackBars), duration_(duration) {}

void LiveNotificationListener::follow(LiveNotificationFeed* feed) {
  if (!feed) return;
  // An item already present when following starts is recorded, not shown.
  if (const auto newest = feed->newest()) previous_ = newest->serial;
  connect(feed, &LiveNotificationFeed::stateChanged, this,
          [this, feed] { onState(feed->newest()); });
}

void LiveNotificationListener::onState(const std::optional<LiveNotificationFeed::Newest>& newest) {
  const std::optional<quint64> before = previous_;
  // Clearing on an empty list means a later arrival shows even if its serial equals the one before
  // sign-out: `before` is then empty, never equal.
  previous_ = newest ? std::optional(newest->serial) : std::nullopt;
  if (!newest || before == newest->serial) return;
  snackBars_->hideCurrent();
  snackBars_->show({newest->title, duration_, {}});
}
