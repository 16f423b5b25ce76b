/*
 * Bridges a ConnectivityBloc to an OnlineFlags stream owned by parent.
 */
#include "core/outbox/online_flags.h"

#include "core/connectivity/connectivity_bloc.h"

OnlineFlags* OnlineFlags::fromConnectivity(ConnectivityBloc* bloc, QObject* parent) {
  auto* flags = new OnlineFlags(parent);
  auto online = [bloc] { return std::holds_alternative<ConnectivitySuccess>(bloc->state()); };
  // The initial state yields no element, so latest() stays empty until the bloc's first report.
  if (!std::holds_alternative<ConnectivityInitial>(bloc->state())) flags->push(online());
  connect(bloc, &ConnectivityBloc::stateChanged, flags, [flags, online] { flags->push(online()); });
  return flags;
}
