/*
 * Turns whatever a replay handler threw into a ReplayFailure by rethrowing it and catching the
 * most specific type first; WordedRefusal is caught before its base FeatureFailure, otherwise its
 * own warning would be lost.
 */
#include "core/outbox/replay_failure.h"

#include "core/async/detached.h"
#include "core/errors/feature_failure.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client_error.h"

namespace {

ReplayFailure ofApiException(const ApiException& e) {
  return {e.category() == ApiExceptionCategory::business, e.toString(), e.message()};
}

// The message of the server call that a feature failure was thrown over, if any.
QString nestedServerMessage(const FeatureFailure& failure) {
  // Only a failure thrown with std::throw_with_nested carries a nested exception; a nested one
  // that is not an ApiException gives no reason.
  const auto* nested = dynamic_cast<const std::nested_exception*>(&failure);
  if (!nested || !nested->nested_ptr()) return {};
  try {
    nested->rethrow_nested();
  } catch (const ApiException& e) {
    return e.message();
  } catch (...) {
  }
  return {};
}

}  // namespace

ReplayFailure classifyReplayFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const WordedRefusal& refusal) {
    return {true, QString::fromUtf8(refusal.what()), nestedServerMessage(refusal),
            refusal.warning()};
  } catch (const FeatureFailure& failure) {
    return {failure.isRejection(), QString::fromUtf8(failure.what()), nestedServerMessage(failure)};
  } catch (const ApiException& e) {
    return ofApiException(e);
  } catch (const HttpClientError& e) {
    // A handler that let the HTTP client's error through unmapped.
    return ofApiException(ApiException::fromHttpClientError(e));
  } catch (...) {
    // Anything unclassified counts as transient, so the operation stays queued.
    return {false, currentExceptionText(), {}};
  }
}
