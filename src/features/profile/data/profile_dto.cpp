/*
 * Copies the server's user record into a ProfileInfo field by field; a missing id reads as 0 and a
 * missing text reads as empty.
 */
#include "features/profile/data/profile_dto.h"

#include "api/app/service/v1/user_profile.h"

namespace profile_dto {

ProfileInfo fromDto(const IdentityServiceV1User& user) {
  ProfileInfo info;
  info.id = user.id.value_or(0);
  info.username = user.username.value_or(QString());
  info.nickname = user.nickname.value_or(QString());
  info.realname = user.realname.value_or(QString());
  info.mobile = user.mobile.value_or(QString());
  info.email = user.email.value_or(QString());
  info.orgUnitName = user.orgUnitName.value_or(QString());
  info.positionName = user.positionName.value_or(QString());
  info.tenantName = user.tenantName.value_or(QString());
  // An empty avatar address stays unset, so avatar is either absent or a non-empty address.
  if (user.avatar && !user.avatar->isEmpty()) info.avatar = user.avatar;
  // Unlike the other texts, lastLoginAt stays optional.
  info.lastLoginAt = user.lastLoginAt;
  return info;
}

}  // namespace profile_dto
