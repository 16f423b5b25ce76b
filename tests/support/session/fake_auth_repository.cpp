/*
 * Renewal reads and records the refresh token, and fails at once when the token is empty.
 * Otherwise it waits while held, then for answerAfter or one event-loop turn. It then throws the
 * set failure, or saves next under the session generation it read before waiting.
 */
#include "support/session/fake_auth_repository.h"

#include <qcoro/qcorotimer.h>

#include "features/auth/domain/auth_failure.h"
#include "support/session/await_task.h"

QCoro::Task<AuthSession> FakeAuthRepository::refresh() {
  const QString refreshToken = cache_.refreshToken();
  refreshTokensUsed << refreshToken;
  if (refreshToken.isEmpty()) throw SessionExpiredFailure();
  const quint64 generation = cache_.sessionGeneration();
  while (held) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
  if (answerAfter.count() > 0)
    co_await QCoro::sleepFor(answerAfter);
  else
    co_await yieldToEventLoop();
  if (failure) std::rethrow_exception(failure);
  const AuthSession session = next;
  const bool kept =
      co_await cache_.saveRenewedAuthInfo(generation, session.accessToken, session.refreshToken);
  // When the cache does not keep the tokens for the generation read at the start, the renewal ends
  // as an expired session.
  if (!kept) throw SessionExpiredFailure();
  co_return session;
}

QCoro::Task<AuthSession> FakeAuthRepository::login(LoginCredentials) {
  co_await cache_.saveAuthInfo(next.accessToken, next.refreshToken);
  co_return next;
}

QCoro::Task<void> FakeAuthRepository::logout() {
  co_await cache_.clearTokens();
}
