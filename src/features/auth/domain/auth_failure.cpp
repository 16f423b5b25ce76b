/*
 * Names each sign-in failure kind; unknown, or any value outside the enum, reads as
 * UnknownFailure.
 */
#include "features/auth/domain/auth_failure.h"

const char* AuthFailure::what() const noexcept {
  switch (kind_) {
    case Kind::invalidCredentials:
      return "InvalidCredentialsFailure";
    case Kind::sessionExpired:
      return "SessionExpiredFailure";
    case Kind::network:
      return "NetworkFailure";
    case Kind::unknown:
      break;
  }
  return "UnknownFailure";
}
