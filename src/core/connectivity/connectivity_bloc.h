#pragma once

#include <memory>

#include "core/connectivity/connectivity_monitor.h"
#include "core/connectivity/connectivity_state.h"
#include "core/state/state_holder.h"

// Whether the device has a network connection, as the platform's monitor reports it. Each report
// is published as it comes, the first one (asked for at construction) already within the
// constructor: whoever connects later reads `state()` first. A state equal to the current one is
// not published again.
class ConnectivityBloc : public StateHolder {
  Q_OBJECT
  // True only for ConnectivityFailure: no report yet counts as online.
  Q_PROPERTY(bool offline READ isOffline NOTIFY stateChanged)
 public:
  // Without a monitor the platform's own (QNetworkInformation) is used.
  explicit ConnectivityBloc(std::unique_ptr<ConnectivityMonitor> monitor = nullptr,
                            QObject* parent = nullptr);
  ~ConnectivityBloc() override;

  const ConnectivityState& state() const { return state_.get(); }
  bool isOffline() const;

  // Asks the monitor once for the current connections and publishes what it reports.
  void initialize();
  // Stops following the monitor; nothing is published afterwards.
  void close() override;

 private:
  void _registerListener();
  void onConnectivityChanged(bool isConnected);

  std::unique_ptr<ConnectivityMonitor> monitor_;
  QMetaObject::Connection _connectivitySubscription;
  StateCell<ConnectivityState> state_{*this, ConnectivityInitial{}};
};
