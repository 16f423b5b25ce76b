#include "features/auth/data/auth_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_failure.h"

namespace {

// Sign-in and renewal speak of credentials and sessions, not of HTTP categories.
[[noreturn]] void throwFailureFor(const ApiException& e) {
  switch (e.category()) {
    case ApiExceptionCategory::auth:
      throw SessionExpiredFailure();
    case ApiExceptionCategory::business:
      throw InvalidCredentialsFailure();
    case ApiExceptionCategory::network:
    case ApiExceptionCategory::server:
      throw NetworkFailure();
    case ApiExceptionCategory::unknown:
      break;
  }
  throw UnknownFailure();
}

// The server's reply as a session; no access token is an UnknownFailure.
AuthSession toSession(const AuthenticationServiceV1LoginResponse& reply) {
  if (!reply.access_token || reply.access_token->isEmpty()) throw UnknownFailure();
  return AuthSession{*reply.access_token, reply.refresh_token};
}

}  // namespace

AuthRepositoryImpl::AuthRepositoryImpl(std::unique_ptr<AuthRemoteDataSource> remote,
                                       UserAuthCache& tokens, UserLoginCache& logins)
    : remote_(std::move(remote)), tokens_(tokens), logins_(logins) {}

QCoro::Task<AuthSession> AuthRepositoryImpl::_keepSession(
    QCoro::Task<AuthenticationServiceV1LoginResponse> call) {
  AuthenticationServiceV1LoginResponse reply;
  try {
    reply = co_await std::move(call);
  } catch (const ApiException& e) {
    throwFailureFor(e);
  }
  const AuthSession session = toSession(reply);
  co_await tokens_.saveAuthInfo(session.accessToken, session.refreshToken);
  co_return session;
}

QCoro::Task<AuthSession> AuthRepositoryImpl::login(LoginCredentials credentials) {
  const AuthSession session = co_await _keepSession(remote_->login(credentials));
  co_await logins_.rememberLogin(credentials.account, credentials.password);
  co_return session;
}

QCoro::Task<AuthSession> AuthRepositoryImpl::refresh() {
  const QString refreshToken = tokens_.refreshToken();
  if (refreshToken.isEmpty()) throw SessionExpiredFailure();
  co_return co_await _keepSession(remote_->refresh(refreshToken));
}

QCoro::Task<void> AuthRepositoryImpl::logout() {
  try {
    co_await remote_->logout();
  } catch (...) {
    // Signing out never fails because of the server.
  }
  co_await tokens_.clearTokens();
  co_await logins_.forgetPassword();
}

std::unique_ptr<AuthRepository> createAuthRepositoryImpl() {
  auto& api = locate<ApiClient>();
  return std::make_unique<AuthRepositoryImpl>(
      std::make_unique<AuthRemoteDataSource>(api.authenticationService()), locate<UserAuthCache>(),
      locate<UserLoginCache>());
}
