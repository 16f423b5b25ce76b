#pragma once

#include <QStringList>
#include <exception>

#include "core/repositories/user_auth_cache.h"
#include "features/auth/domain/auth_repository.h"

// A sign-in repository whose renewal keeps the contract of the real one: it fails at once
// without a refresh token, otherwise "calls the server" (one turn of the event loop, or
// `answerAfter` when set), then throws `failure` when one is set, or stores `next` for the
// session it started in and returns it.
class FakeAuthRepository final : public AuthRepository {
 public:
  explicit FakeAuthRepository(UserAuthCache& cache) : cache_(cache) {}

  QCoro::Task<AuthSession> refresh() override;
  // Signing in stores `next` as the session; signing out clears the tokens.
  QCoro::Task<AuthSession> login(LoginCredentials credentials) override;
  QCoro::Task<void> logout() override;

  AuthSession next;
  std::exception_ptr failure;
  std::chrono::milliseconds answerAfter{0};
  // While set, a renewal that has called the server waits for its answer: the test clears it to
  // let the answer come, however long the machine took meanwhile.
  bool held = false;
  // The refresh token of each call, in order.
  QStringList refreshTokensUsed;

 private:
  UserAuthCache& cache_;
};
