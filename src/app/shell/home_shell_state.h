#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <chrono>

#include "app/shell/live_notification_listener.h"
#include "app/shell/shell_banner.h"
#include "app/shell/snack_bar_queue.h"

class ConnectivityBloc;
class NotificationCubit;

// What the home shell shows besides its pages: the status banner and the snack bars, with the
// listener that puts each new live notification's title into them. Made by the shell's QML, it
// follows the application's sources for as long as the shell lives.
class HomeShellState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(ShellBanner* banner READ banner CONSTANT)
  Q_PROPERTY(SnackBarQueue* snackBars READ snackBars CONSTANT)

 public:
  struct Sources {
    // None: always online.
    ConnectivityBloc* connectivity = nullptr;
    // An object with a notifying int property `pendingCount`; none: nothing pending.
    QObject* pendingCount = nullptr;
    // None: no snack bars for live notifications.
    NotificationCubit* notifications = nullptr;
  };

  // The registry's connectivity state and offline queue, those registered, and the live
  // notifications of the mounted root object.
  static Sources applicationSources();

  explicit HomeShellState(QObject* parent = nullptr);
  HomeShellState(
      Sources sources,
      std::chrono::milliseconds snackBarDuration = LiveNotificationListener::kDefaultDuration,
      QObject* parent = nullptr);

  ShellBanner* banner() const { return banner_; }
  SnackBarQueue* snackBars() const { return snackBars_; }

 private:
  ShellBanner* banner_;
  SnackBarQueue* snackBars_;
  LiveNotificationListener* listener_;
};
