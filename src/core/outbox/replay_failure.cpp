#include "core/outbox/replay_failure.h"

#include "core/async/detached.h"
#include "core/errors/feature_failure.h"

ReplayFailure classifyReplayFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const FeatureFailure& failure) {
    return {failure.isRejection(), QString::fromUtf8(failure.what())};
  } catch (...) {
    return {false, currentExceptionText()};
  }
}
