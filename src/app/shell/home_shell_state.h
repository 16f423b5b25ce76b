#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "app/shell/shell_banner.h"

class ConnectivityBloc;

// What the home shell shows besides its pages: the status banner. Made by the shell's QML, it
// follows the application's sources for as long as the shell lives. (The snack bars belong to the
// window, so that they show over the pages above the shell too.)
class HomeShellState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(ShellBanner* banner READ banner CONSTANT)

 public:
  struct Sources {
    // None: always online.
    ConnectivityBloc* connectivity = nullptr;
    // An object with a notifying int property `pendingCount`; none: nothing pending.
    QObject* pendingCount = nullptr;
  };

  // The registry's connectivity state and offline queue, those registered.
  static Sources applicationSources();

  explicit HomeShellState(QObject* parent = nullptr);
  HomeShellState(Sources sources, QObject* parent = nullptr);

  ShellBanner* banner() const { return banner_; }

 private:
  ShellBanner* banner_;
};
