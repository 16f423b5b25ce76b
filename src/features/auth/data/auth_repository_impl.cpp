#include "features/auth/data/auth_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "core/errors/failure_mapping.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/repositories/user_login_cache.h"
#include "core/transport/http/api_exception.h"
#include "features/auth/domain/auth_failure.h"

namespace {

// Sign-in and renewal speak of credentials and sessions, not of HTTP categories.
constexpr ServerFailures<SessionExpiredFailure, InvalidCredentialsFailure, NetworkFailure,
                         UnknownFailure>
    replyOf;

// Real tokens are a few hundred bytes; anything near this is a hostile or broken answer that
// must not end up in the keyring.
constexpr qsizetype kMaxTokenBytes = 16 * 1024;

bool oversized(const QString& token) {
  // At least one UTF-8 byte per UTF-16 unit: a long text is refused before it is converted.
  return token.size() > kMaxTokenBytes || token.toUtf8().size() > kMaxTokenBytes;
}

// The server's reply as a session; no access token, or a token of absurd size, is an
// UnknownFailure.
AuthSession toSession(const AuthenticationServiceV1LoginResponse& reply) {
  if (!reply.access_token || reply.access_token->isEmpty()) throw UnknownFailure();
  if (oversized(*reply.access_token) || (reply.refresh_token && oversized(*reply.refresh_token)))
    throw UnknownFailure();
  return AuthSession{*reply.access_token, reply.refresh_token};
}

}  // namespace

AuthRepositoryImpl::AuthRepositoryImpl(std::unique_ptr<AuthRemoteDataSource> remote,
                                       UserAuthCache& tokens, UserLoginCache& logins)
    : remote_(std::move(remote)), tokens_(tokens), logins_(logins) {}

QCoro::Task<AuthSession> AuthRepositoryImpl::login(LoginCredentials credentials) {
  const CoGuard guard(lifetime_);
  const AuthSession session = toSession(co_await replyOf(remote_->login(credentials)));
  if (!guard) replyOf.throwFor(ApiException::closed());
  co_await tokens_.saveAuthInfo(session.accessToken, session.refreshToken);
  if (!guard) replyOf.throwFor(ApiException::closed());
  co_await logins_.rememberLogin(credentials.account, credentials.password);
  co_return session;
}

QCoro::Task<AuthSession> AuthRepositoryImpl::refresh() {
  const QString refreshToken = tokens_.refreshToken();
  if (refreshToken.isEmpty()) throw SessionExpiredFailure();
  const quint64 generation = tokens_.sessionGeneration();
  const CoGuard guard(lifetime_);
  const AuthSession session = toSession(co_await replyOf(remote_->refresh(refreshToken)));
  if (!guard) replyOf.throwFor(ApiException::closed());
  // The session this renewal was for ended while it ran: its tokens belong to nobody.
  const bool kept =
      co_await tokens_.saveRenewedAuthInfo(generation, session.accessToken, session.refreshToken);
  if (!kept) throw SessionExpiredFailure();
  co_return session;
}

QCoro::Task<void> AuthRepositoryImpl::logout() {
  const CoGuard guard(lifetime_);
  try {
    co_await remote_->logout();
  } catch (...) {
    // Signing out never fails because of the server.
  }
  if (!guard) co_return;
  // Forgets the remembered password too, before the sign-out is published.
  co_await tokens_.clearTokens();
}

std::unique_ptr<AuthRepository> createAuthRepositoryImpl(ServiceRegistry& registry) {
  auto& api = registry.get<ApiClient>();
  return std::make_unique<AuthRepositoryImpl>(
      std::make_unique<AuthRemoteDataSource>(api.authenticationService()),
      registry.get<UserAuthCache>(), registry.get<UserLoginCache>());
}
