#pragma once

#include <qcoro/qcorotask.h>

#include "features/auth/domain/auth_session.h"

// The account's session operations against the server; the registry key of the sign-in
// repository.
class AuthRepository {
 public:
  virtual ~AuthRepository() = default;

  // Renews the session with the refresh token that UserAuthCache holds, stores the new tokens
  // through UserAuthCache::saveAuthInfo and returns them. Throws when there is no refresh token
  // (without calling the server), when the server refuses, or when the call fails.
  virtual QCoro::Task<AuthSession> refresh() = 0;
};
