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

// How a feature's repository turns a failed server call (an ApiException) into its own failure
// family, by the call's category: authentication (`Unauthorized`), a refusal on the merits
// (`Refused`), no answer or a server fault (`Network`), anything else (`Unknown`). A refusal with
// status 404 is `NotFound` where the feature tells "no such record" apart; by default it is a
// refusal like any other. The failure carries the call's ApiException nested
// (throwOverServerError). A repository names its family once and runs its calls through it:
//
//   constexpr ServerFailures<WaveUnauthorizedFailure, WaveRejectedFailure, WaveNetworkFailure,
//                            WaveUnknownFailure, WaveNotFoundFailure>
//       mapped;
//   const WaveServiceV1Wave reply = co_await mapped(api_.waveService().get(request));
template <class Unauthorized, class Refused, class Network, class Unknown, class NotFound = Refused>
struct ServerFailures {
  // Throws the failure for `e`. Call it from the handler that caught `e`, so that it is nested.
  [[noreturn]] static void throwFor(const ApiException& e) {
    switch (e.category()) {
      case ApiExceptionCategory::auth:
        throwOverServerError(Unauthorized());
      case ApiExceptionCategory::business:
        if (e.statusCode() == 404) throwOverServerError(NotFound());
        throwOverServerError(Refused());
      case ApiExceptionCategory::network:
      case ApiExceptionCategory::server:
        throwOverServerError(Network());
      case ApiExceptionCategory::unknown:
        break;
    }
    throwOverServerError(Unknown());
  }

  // Throws the failure for `error` when it is an ApiException; any other error is rethrown as it
  // is.
  [[noreturn]] static void throwFor(const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const ApiException& e) {
      throwFor(e);
    }
  }

  // Runs one server call: a call that failed is thrown as the feature's failure, any other error
  // (a reply that cannot be read) passes unchanged.
  template <class T>
  QCoro::Task<T> operator()(QCoro::Task<T> call) const {
    return run(std::move(call));
  }

 private:
  template <class T>
  static QCoro::Task<T> run(QCoro::Task<T> call) {
    try {
      co_return co_await std::move(call);
    } catch (const ApiException& e) {
      throwFor(e);
    }
  }
};
