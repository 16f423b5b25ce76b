#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

#include "app/shell/outbox_refusals.h"
#include "app/shell/shell_banner.h"

class ConnectivityBloc;

// What the home shell shows besides its pages: the status banner and, below it, the warnings
// about queued operations that were given up on. Made by the shell's QML, it
// follows the application's sources for as long as the shell lives. (The snack bars belong to the
// window, so that they show over the pages above the shell too.)
class HomeShellState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(ShellBanner* banner READ banner CONSTANT)
  // None: no warnings to show.
  Q_PROPERTY(OutboxRefusals* refusals READ refusals CONSTANT)

 public:
  struct Sources {
    // None: always online.
    ConnectivityBloc* connectivity = nullptr;
    // An object with a notifying int property `pendingCount` (and, when it can stall, a
    // notifying bool property `stalled`); none: nothing pending.
    QObject* pendingCount = nullptr;
    OutboxRefusals* refusals = nullptr;
  };

  // The registry's connectivity state, offline queue and the root object's warnings about the
  // queue, those registered.
  static Sources applicationSources();

  explicit HomeShellState(QObject* parent = nullptr);
  HomeShellState(Sources sources, QObject* parent = nullptr);

  ShellBanner* banner() const { return banner_; }
  OutboxRefusals* refusals() const { return refusals_; }

 private:
  ShellBanner* banner_;
  OutboxRefusals* refusals_;
};
