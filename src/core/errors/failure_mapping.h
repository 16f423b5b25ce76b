#pragma once

#include <qcoro/qcorotask.h>

#include <exception>

#include "core/transport/http/api_exception.h"

// Throws `failure` with the exception being handled (the server call's ApiException, when called
// from its handler) nested in it, so that the server's own words stay readable behind the
// feature's failure: the offline queue's warning of a refused replay quotes them. It is still
// caught as its own class.
template <class Failure>
[[noreturn]] void throwOverServerError(Failure failure) {
  std::throw_with_nested(std::move(failure));
}

// Throws a feature's failure for a failed server call by its category: authentication, a
// refusal on the merits (business), no answer or a server fault (network and server), anything
// else (unknown). Each feature names its own four failure classes. Called while the call's
// ApiException is handled, the failure carries it nested.
template <class Unauthorized, class Refused, class Network, class Unknown>
[[noreturn]] void throwFailureForCategory(ApiExceptionCategory category) {
  switch (category) {
    case ApiExceptionCategory::auth:
      throwOverServerError(Unauthorized());
    case ApiExceptionCategory::business:
      throwOverServerError(Refused());
    case ApiExceptionCategory::network:
    case ApiExceptionCategory::server:
      throwOverServerError(Network());
    case ApiExceptionCategory::unknown:
      break;
  }
  throwOverServerError(Unknown());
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
