#pragma once

#include <QNetworkInformation>

#include "core/connectivity/connectivity_monitor.h"

// The connectivity monitor over Qt's network information: it loads a backend that knows
// reachability. "Disconnected" reports `none`; any other reachability reports a connection.
// Without a backend it never reports, which leaves the connectivity state at its initial value.
class NetworkInformationMonitor final : public ConnectivityMonitor {
  Q_OBJECT
 public:
  explicit NetworkInformationMonitor(QObject* parent = nullptr);

  std::optional<QList<ConnectionKind>> current() override;

  // What a reachability reads as.
  static QList<ConnectionKind> kindsOf(QNetworkInformation::Reachability reachability);

 private:
  void onReachabilityChanged(QNetworkInformation::Reachability reachability);

  QNetworkInformation* info_ = nullptr;
  std::optional<QList<ConnectionKind>> last_;
};
