#include "support/session/fake_auth_repository.h"

#include "support/session/await_task.h"

QCoro::Task<AuthSession> FakeAuthRepository::refresh() {
  const QString refreshToken = cache_.refreshToken();
  refreshTokensUsed << refreshToken;
  if (refreshToken.isEmpty()) throw std::runtime_error("session expired: no refresh token");
  co_await yieldToEventLoop();
  if (failure) throw std::runtime_error(failure->toStdString());
  const AuthSession session = next;
  co_await cache_.saveAuthInfo(session.accessToken, session.refreshToken);
  co_return session;
}

QCoro::Task<AuthSession> FakeAuthRepository::login(LoginCredentials) {
  co_await cache_.saveAuthInfo(next.accessToken, next.refreshToken);
  co_return next;
}

QCoro::Task<void> FakeAuthRepository::logout() {
  co_await cache_.clearTokens();
}
