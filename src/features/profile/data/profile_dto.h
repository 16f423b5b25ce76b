#pragma once

#include "features/profile/domain/profile_info.h"

struct IdentityServiceV1User;

// The server's records read into the feature's own values; a field the record lacks reads as
// its default.
namespace profile_dto {

ProfileInfo fromDto(const IdentityServiceV1User& user);

}  // namespace profile_dto
