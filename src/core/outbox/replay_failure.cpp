#include "core/outbox/replay_failure.h"

#include "core/async/detached.h"
#include "core/errors/feature_failure.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client_error.h"

namespace {

ReplayFailure ofApiException(const ApiException& e) {
  return {e.category() == ApiExceptionCategory::business, e.toString()};
}

}  // namespace

ReplayFailure classifyReplayFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const FeatureFailure& failure) {
    return {failure.isRejection(), QString::fromUtf8(failure.what())};
  } catch (const ApiException& e) {
    return ofApiException(e);
  } catch (const HttpClientError& e) {
    // A handler that let the HTTP client's error through unmapped.
    return ofApiException(ApiException::fromHttpClientError(e));
  } catch (...) {
    return {false, currentExceptionText()};
  }
}
