/*
 * Converts the multi-factor service's response records into domain values, reading each absent
 * optional field as false, an empty string or an empty list.
 */
#include "features/mfa/data/mfa_dto.h"

#include "api/app/service/v1/auth.h"

namespace mfa_dto {

MfaStatus fromDto(const AuthenticationServiceV1GetMFAStatusResponse& dto) {
  return {dto.enabled.value_or(false)};
}

MfaEnrollStart fromDto(const AuthenticationServiceV1StartEnrollMethodResponse& dto) {
  MfaEnrollStart out;
  // Without a totp block the address stays empty, while the operation id is still read.
  if (dto.totp) out.otpAuthUrl = dto.totp->otpAuthUrl.value_or(QString());
  out.operationId = dto.operationId.value_or(QString());
  return out;
}

MfaBackupCodes fromDto(const AuthenticationServiceV1GenerateBackupCodesResponse& dto) {
  MfaBackupCodes out;
  if (dto.codes)
    for (const QString& code : *dto.codes) out.codes << code;
  return out;
}

}  // namespace mfa_dto
