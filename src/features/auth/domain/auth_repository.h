#pragma once

#include <qcoro/qcorotask.h>

#include "features/auth/domain/auth_session.h"
#include "features/auth/domain/login_credentials.h"

// The account's session operations against the server; the registry key of the sign-in
// repository.
class AuthRepository {
 public:
  virtual ~AuthRepository() = default;

  // Signs in: stores both tokens (which signs the user in), then remembers the account and the
  // password as typed. Throws an AuthFailure for what the server refused or could not answer.
  virtual QCoro::Task<AuthSession> login(LoginCredentials credentials) = 0;

  // Renews the session with the refresh token that UserAuthCache holds, stores the new tokens
  // through UserAuthCache::saveAuthInfo and returns them. Throws when there is no refresh token
  // (without calling the server), when the server refuses, or when the call fails.
  virtual QCoro::Task<AuthSession> refresh() = 0;

  // Signs out: tells the server (whatever it answers), clears the tokens and forgets the
  // remembered password; the remembered account stays.
  virtual QCoro::Task<void> logout() = 0;
};
