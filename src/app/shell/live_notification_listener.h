#pragma once

#include <QObject>
#include <chrono>
#include <optional>

#include "app/shell/live_notification_feed.h"

class SnackBarQueue;

// Shows the title of each newly arrived live notification in a snack bar: a state counts as an
// arrival when its list is not empty and its newest notification is not the newest of the state
// before. The snack bar on screen is hidden first; the title stays for `duration`. An emptied list
// (sign-out) shows nothing.
class LiveNotificationListener : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kDefaultDuration{3000};

  LiveNotificationListener(SnackBarQueue* snackBars,
                           std::chrono::milliseconds duration = kDefaultDuration,
                           QObject* parent = nullptr);

  // Follows `feed` from its current state on (what it shows already is not an arrival).
  void follow(LiveNotificationFeed* feed);
  // One new notification state, given by its newest notification.
  void onState(const std::optional<LiveNotificationFeed::Newest>& newest);

 private:
  SnackBarQueue* snackBars_;
  std::chrono::milliseconds duration_;
  std::optional<quint64> previous_;
};
