/*
 * Adapts the repository's refresh into the session manager's renewal and sorts renewal failures
 * into retryable and final.
 */
#include "features/auth/data/auth_session_renewal.h"

#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_failure.h"
#include "features/auth/domain/auth_repository.h"

SessionRenewal authSessionRenewal(AuthRepository& auth) {
  SessionRenewal renewal;
  renewal.renew = [&auth]() -> QCoro::Task<void> { co_await auth.refresh(); };
  renewal.isTransient = isTransientRenewalFailure;
  return renewal;
}

bool isTransientRenewalFailure(const std::exception_ptr& failure) {
  try {
    // Rethrowing lets the catch clauses sort by type; ApiExceptions of other categories, and
    // SessionExpiredFailure, count as final.
    std::rethrow_exception(failure);
  } catch (const NetworkFailure&) {
    return true;
  } catch (const ApiException& e) {
    return e.category() == ApiExceptionCategory::network ||
           e.category() == ApiExceptionCategory::server;
  } catch (...) {
    return false;
  }
}
