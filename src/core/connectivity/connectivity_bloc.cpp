/*
 * Turns the monitor's reports into published connectivity states. The listener is connected before
 * initialize asks for the current report, so a change that arrives in between is not lost.
 */
#include "core/connectivity/connectivity_bloc.h"

#include "core/connectivity/network_information_monitor.h"

ConnectivityBloc::ConnectivityBloc(std::unique_ptr<ConnectivityMonitor> monitor, QObject* parent)
    : StateHolder(parent), monitor_(std::move(monitor)) {
  if (!monitor_) monitor_ = std::make_unique<NetworkInformationMonitor>();
  _registerListener();
  initialize();
}

ConnectivityBloc::~ConnectivityBloc() = default;

bool ConnectivityBloc::isOffline() const {
  return std::holds_alternative<ConnectivityFailure>(state());
}

void ConnectivityBloc::initialize() {
  // A monitor that cannot tell returns nothing, and the state then stays ConnectivityInitial.
  if (const auto kinds = monitor_->current()) onConnectivityChanged(isConnected(*kinds));
}

void ConnectivityBloc::close() {
  // The subscription is cut before the base close, so no later report can publish.
  QObject::disconnect(_connectivitySubscription);
  StateHolder::close();
}

void ConnectivityBloc::_registerListener() {
  _connectivitySubscription = connect(
      monitor_.get(), &ConnectivityMonitor::changed, this,
      [this](const QList<ConnectionKind>& kinds) { onConnectivityChanged(isConnected(kinds)); });
}

void ConnectivityBloc::onConnectivityChanged(bool isConnected) {
  if (isConnected)
    state_.publish(ConnectivitySuccess{true});
  else
    state_.publish(ConnectivityFailure{});
}
