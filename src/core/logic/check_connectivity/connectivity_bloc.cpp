/*
 * Turns the monitor's connection reports into connectivity states. Each report, from the
 * constructor's one-time query or from the monitor's changed signal, becomes a ConnectivityChanged
 * event. add() queues that event on the event loop, and handle() maps it to success or failure.
 * emitState() publishes the result only when it differs from the current state. close() cuts the
 * monitor link, and from then on both add() and handle() drop events.
 */
#include "core/logic/check_connectivity/connectivity_bloc.h"

#include "core/logic/check_connectivity/network_information_monitor.h"

ConnectivityBloc::ConnectivityBloc(std::unique_ptr<ConnectivityMonitor> monitor, QObject* parent)
    : QObject(parent), monitor_(std::move(monitor)) {
  qRegisterMetaType<ConnectivityState>();
  if (!monitor_) monitor_ = std::make_unique<NetworkInformationMonitor>();
  _registerListener();
  initialize();
}

ConnectivityBloc::~ConnectivityBloc() = default;

bool ConnectivityBloc::isOffline() const {
  return std::holds_alternative<ConnectivityFailure>(state_);
}

void ConnectivityBloc::add(ConnectivityEvent event) {
  if (closed_) return;
  QMetaObject::invokeMethod(
      this, [this, event = std::move(event)] { handle(event); }, Qt::QueuedConnection);
}

void ConnectivityBloc::initialize() {
  if (const auto kinds = monitor_->current()) add(ConnectivityChanged{isConnected(*kinds)});
}

void ConnectivityBloc::close() {
  QObject::disconnect(_connectivitySubscription);
  closed_ = true;
}

void ConnectivityBloc::_registerListener() {
  _connectivitySubscription = connect(
      monitor_.get(), &ConnectivityMonitor::changed, this,
      [this](const QList<ConnectionKind>& kinds) { add(ConnectivityChanged{isConnected(kinds)}); });
}

void ConnectivityBloc::handle(const ConnectivityEvent& event) {
  // An event queued by add() before close() can still arrive afterwards; this check drops it so
  // nothing is published after closing.
  if (closed_) return;
  const auto& changed = std::get<ConnectivityChanged>(event);
  if (changed.isConnected)
    emitState(ConnectivitySuccess{true});
  else
    emitState(ConnectivityFailure{});
}

void ConnectivityBloc::emitState(const ConnectivityState& next) {
  // Two reports in a row that are both disconnected, or both connected, publish only once.
  if (next == state_) return;
  state_ = next;
  Q_EMIT stateChanged(state_);
}
