#pragma once

#include <variant>

// No report from the monitor yet; counts as online.
struct ConnectivityInitial {
  bool operator==(const ConnectivityInitial&) const = default;
};

// The device has a connection.
struct ConnectivitySuccess {
  bool isConnected = true;
  bool operator==(const ConnectivitySuccess&) const = default;
};

// The device has no connection.
struct ConnectivityFailure {
  bool operator==(const ConnectivityFailure&) const = default;
};

// Two states are equal when they are the same alternative with equal fields.
using ConnectivityState =
    std::variant<ConnectivityInitial, ConnectivitySuccess, ConnectivityFailure>;
