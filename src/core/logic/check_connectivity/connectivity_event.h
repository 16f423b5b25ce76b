#pragma once

#include <variant>

// The monitor reported the device's connections.
struct ConnectivityChanged {
  bool isConnected = false;
  bool operator==(const ConnectivityChanged&) const = default;
};

using ConnectivityEvent = std::variant<ConnectivityChanged>;
