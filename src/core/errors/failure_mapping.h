#pragma once

#include "core/transport/http/api_exception.h"

// Throws a feature's failure for a failed server call by its category: authentication, a
// refusal on the merits (business), no answer or a server fault (network and server), anything
// else (unknown). Each feature names its own four failure classes.
template <class Unauthorized, class Refused, class Network, class Unknown>
[[noreturn]] void throwFailureForCategory(ApiExceptionCategory category) {
  switch (category) {
    case ApiExceptionCategory::auth:
      throw Unauthorized();
    case ApiExceptionCategory::business:
      throw Refused();
    case ApiExceptionCategory::network:
    case ApiExceptionCategory::server:
      throw Network();
    case ApiExceptionCategory::unknown:
      break;
  }
  throw Unknown();
}
