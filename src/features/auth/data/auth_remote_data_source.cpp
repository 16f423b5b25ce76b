/*
 * Builds the authentication service's requests for password sign-in, token renewal and sign-out,
 * then awaits the client, encrypting the password first.
 */
#include "features/auth/data/auth_remote_data_source.h"

#include "core/config/environments.h"
#include "features/auth/data/password_cipher.h"

QString AuthRemoteDataSource::_encryptPassword(const QString& password) {
  return encryptPassword(Environments::aesKey(), password);
}

QCoro::Task<AuthenticationServiceV1LoginResponse> AuthRemoteDataSource::login(
    LoginCredentials credentials) {
  AuthenticationServiceV1LoginRequest request;
  request.grant_type = AuthenticationServiceV1GrantType::password;
  // Encryption happens before any call, so a key that is not 16 UTF-8 bytes throws CipherKeyError
  // without contacting the server.
  request.password = _encryptPassword(credentials.password);
  // An empty tenant code leaves the field unset.
  if (!credentials.tenantCode.isEmpty()) request.tenant_code = credentials.tenantCode;
  request.username = credentials.account;
  co_return co_await client_.login(std::move(request));
}

QCoro::Task<AuthenticationServiceV1LoginResponse> AuthRemoteDataSource::refresh(
    QString refreshToken) {
  AuthenticationServiceV1LoginRequest request;
  request.grant_type = AuthenticationServiceV1GrantType::refreshToken;
  request.refresh_token = std::move(refreshToken);
  co_return co_await client_.refreshToken(std::move(request));
}

QCoro::Task<void> AuthRemoteDataSource::logout() {
  // Sign-out sends an empty JSON body, and its reply is discarded.
  co_await client_.logout(QJsonObject());
}
