#pragma once

#include <qcoro/qcorotask.h>

#include <exception>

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

// Runs one server call; a call that failed (an ApiException) is handed to `throwMapped`, which
// throws the feature's failure for it. Any other error passes unchanged.
template <class T, class ThrowMapped>
QCoro::Task<T> mappedCall(QCoro::Task<T> call, ThrowMapped throwMapped) {
  try {
    co_return co_await std::move(call);
  } catch (const ApiException&) {
    throwMapped(std::current_exception());
  }
}
