/*
 * Implements MfaRepository by building a request record per call and awaiting the matching call on
 * the API client's multi-factor service client. Replies are converted through mfa_dto. Both
 * enrolment calls name the TOTP method. Only confirmEnroll inspects its reply beyond conversion,
 * and disable ignores its reply entirely.
 */
#include "features/mfa/data/mfa_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/auth.h"
#include "core/registry/service_registry.h"
#include "features/mfa/data/mfa_dto.h"

// The transport already throws a failed call as its ApiException, so nothing is mapped here.

QCoro::Task<MfaStatus> MfaRepositoryImpl::getStatus() {
  // The service client is looked up on each call rather than kept.
  MFAServiceClient& client = api_.mFAService();
  AuthenticationServiceV1GetMFAStatusRequest request;
  co_return mfa_dto::fromDto(co_await client.getMFAStatus(std::move(request)));
}

QCoro::Task<MfaEnrollStart> MfaRepositoryImpl::startEnroll() {
  MFAServiceClient& client = api_.mFAService();
  AuthenticationServiceV1StartEnrollMethodRequest request;
  // Only the authenticator method is requested.
  request.method = AuthenticationServiceV1MFAMethod::totp;
  co_return mfa_dto::fromDto(co_await client.startEnrollMethod(std::move(request)));
}

QCoro::Task<void> MfaRepositoryImpl::confirmEnroll(QString operationId, QString totpCode) {
  MFAServiceClient& client = api_.mFAService();
  AuthenticationServiceV1ConfirmEnrollMethodRequest request;
  request.method = AuthenticationServiceV1MFAMethod::totp;
  request.operationId = std::move(operationId);
  // Both strings go into the request exactly as given, with no trimming or check.
  request.totpCode = std::move(totpCode);
  const AuthenticationServiceV1ConfirmEnrollMethodResponse reply =
      co_await client.confirmEnrollMethod(std::move(request));
  // An answer without the flag is taken as success; only an explicit "no" is a refusal.
  if (!reply.success.value_or(true)) throw MfaConfirmRefused();
}

QCoro::Task<MfaBackupCodes> MfaRepositoryImpl::generateBackupCodes() {
  MFAServiceClient& client = api_.mFAService();
  AuthenticationServiceV1GenerateBackupCodesRequest request;
  co_return mfa_dto::fromDto(co_await client.generateBackupCodes(std::move(request)));
}

QCoro::Task<void> MfaRepositoryImpl::disable() {
  MFAServiceClient& client = api_.mFAService();
  AuthenticationServiceV1DisableMFARequest request;
  // Awaited only so that a failed call propagates; the reply is not read.
  co_await client.disableMFA(std::move(request));
}

std::unique_ptr<MfaRepository> createMfaRepositoryImpl(ServiceRegistry& registry) {
  // The repository keeps only a reference to the registry's ApiClient, so the client must outlive
  // it.
  return std::make_unique<MfaRepositoryImpl>(registry.get<ApiClient>());
}
