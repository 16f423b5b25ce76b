#pragma once

#include <QObject>
#include <chrono>
#include <optional>

#include "core/notifications/notification_state.h"

class NotificationCubit;
class SnackBarQueue;

// Shows the title of each newly arrived live notification in a snack bar: a state counts as an
// arrival when its list is not empty and its newest notification is not the newest of the state
// before (told apart by arrival serial, so equal titles are two arrivals). The snack bar on
// screen is hidden first; the title stays for `duration`. An emptied list (sign-out) shows
// nothing and takes away the titles still shown or waiting.
class LiveNotificationListener : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDefaultDuration{3000};

  LiveNotificationListener(SnackBarQueue* snackBars,
                           std::chrono::milliseconds duration = kDefaultDuration,
                           QObject* parent = nullptr);

  // Follows the live notifications from their current state on (what the list holds already is
  // not an arrival).
  void follow(NotificationCubit* notifications);
  void onState(const NotificationState& state);

 private:
  SnackBarQueue* snackBars_;
  std::chrono::milliseconds duration_;
  std::optional<quint64> previous_;
};
