#pragma once

#include "core/connectivity/connectivity_monitor.h"

// A connectivity monitor driven by the test. `current` answers with `now` (absent: the monitor
// cannot tell); `report` sets `now` and announces it when it differs, as a platform monitor does.
class FakeConnectivityMonitor final : public ConnectivityMonitor {
  Q_OBJECT
 public:
  explicit FakeConnectivityMonitor(std::optional<QList<ConnectionKind>> initial = std::nullopt)
      : now(std::move(initial)) {}

  std::optional<QList<ConnectionKind>> current() override {
    ++asked;
    return now;
  }

  void report(const QList<ConnectionKind>& kinds) {
    if (now == kinds) return;
    now = kinds;
    Q_EMIT changed(kinds);
  }
  void goOnline() { report({ConnectionKind::wifi}); }
  void goOffline() { report({ConnectionKind::none}); }

  std::optional<QList<ConnectionKind>> now;
  int asked = 0;
};
