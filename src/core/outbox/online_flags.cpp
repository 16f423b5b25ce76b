#include "core/outbox/online_flags.h"

#include "core/logic/check_connectivity/connectivity_bloc.h"

OnlineFlags* OnlineFlags::fromConnectivity(ConnectivityBloc* bloc, QObject* parent) {
  auto* flags = new OnlineFlags(parent);
  connect(bloc, &ConnectivityBloc::stateChanged, flags, [flags](const ConnectivityState& state) {
    flags->push(std::holds_alternative<ConnectivitySuccess>(state));
  });
  return flags;
}
