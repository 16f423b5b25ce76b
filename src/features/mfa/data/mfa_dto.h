#pragma once

#include "features/mfa/domain/mfa_models.h"

struct AuthenticationServiceV1GenerateBackupCodesResponse;
struct AuthenticationServiceV1GetMFAStatusResponse;
struct AuthenticationServiceV1StartEnrollMethodResponse;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace mfa_dto {

MfaStatus fromDto(const AuthenticationServiceV1GetMFAStatusResponse& dto);
MfaEnrollStart fromDto(const AuthenticationServiceV1StartEnrollMethodResponse& dto);
MfaBackupCodes fromDto(const AuthenticationServiceV1GenerateBackupCodesResponse& dto);

}  // namespace mfa_dto
