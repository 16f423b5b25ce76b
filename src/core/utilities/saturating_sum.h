#pragma once

#include <QtNumeric>
#include <limits>
#include <type_traits>

// Sums of figures that come from outside (the server, a scan, a typed field). A sum past the
// type's range stays at that end instead of wrapping round to a figure of the other sign: the
// screen then shows the largest figure it can rather than a negative stock.
template <class T>
T saturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T sum{};
  if (!qAddOverflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}
