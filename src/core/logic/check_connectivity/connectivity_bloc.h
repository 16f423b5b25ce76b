#pragma once

#include <QObject>
#include <memory>

#include "core/logic/check_connectivity/connectivity_event.h"
#include "core/logic/check_connectivity/connectivity_monitor.h"
#include "core/logic/check_connectivity/connectivity_state.h"

// Whether the device has a network connection, as the platform's monitor reports it. Events are
// handled one by one on the event loop after `add` returns, so whoever connects to `stateChanged`
// right after construction still sees the first report. A state equal to the current one is not
// published again.
class ConnectivityBloc : public QObject {
  Q_OBJECT
  // True only for ConnectivityFailure: no report yet counts as online.
  Q_PROPERTY(bool offline READ isOffline NOTIFY stateChanged)
 public:
  // Without a monitor the platform's own (QNetworkInformation) is used.
  explicit ConnectivityBloc(std::unique_ptr<ConnectivityMonitor> monitor = nullptr,
                            QObject* parent = nullptr);
  ~ConnectivityBloc() override;

  const ConnectivityState& state() const { return state_; }
  bool isOffline() const;
  bool isClosed() const { return closed_; }

  void add(ConnectivityEvent event);
  // Asks the monitor once for the current connections and adds what it reports.
  void initialize();
  // Stops following the monitor; nothing is published afterwards.
  void close();

 Q_SIGNALS:
  void stateChanged(const ConnectivityState& state);

 private:
  void _registerListener();
  void handle(const ConnectivityEvent& event);
  void emitState(const ConnectivityState& next);

  std::unique_ptr<ConnectivityMonitor> monitor_;
  QMetaObject::Connection _connectivitySubscription;
  ConnectivityState state_ = ConnectivityInitial{};
  bool closed_ = false;
};
