#pragma once

#include <variant>

#include "features/auth/domain/auth_failure.h"

struct LoginInitial {
  // The page opened because the session expired (not the user's sign-out): it says so until
  // the next attempt.
  bool sessionExpired = false;
  bool operator==(const LoginInitial&) const = default;
};
struct LoginLoading {
  bool operator==(const LoginLoading&) const = default;
};
// Equal when the failures are of the same kind.
struct LoginFailure {
  AuthFailure::Kind failure = AuthFailure::Kind::unknown;
  bool operator==(const LoginFailure&) const = default;
};

// There is no success state: storing the tokens signs the user in and the router leaves the
// sign-in page.
using LoginState = std::variant<LoginInitial, LoginLoading, LoginFailure>;
