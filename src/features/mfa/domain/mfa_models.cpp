/*
 * Provides the same conversions as static fromDto members of the domain types: absent fields read
 * as false, empty text or no codes.
 */
#include "features/mfa/domain/mfa_models.h"

#include "api/app/service/v1/auth.h"

MfaStatus MfaStatus::fromDto(const AuthenticationServiceV1GetMFAStatusResponse& dto) {
  return {dto.enabled.value_or(false)};
}

MfaEnrollStart MfaEnrollStart::fromDto(
    const AuthenticationServiceV1StartEnrollMethodResponse& dto) {
  MfaEnrollStart out;
  if (dto.totp) out.otpAuthUrl = dto.totp->otpAuthUrl.value_or(QString());
  out.operationId = dto.operationId.value_or(QString());
  return out;
}

MfaBackupCodes MfaBackupCodes::fromDto(
    const AuthenticationServiceV1GenerateBackupCodesResponse& dto) {
  MfaBackupCodes out;
  // Codes are copied in the server's order; an absent list gives no codes.
  if (dto.codes)
    for (const QString& code : *dto.codes) out.codes << code;
  return out;
}
