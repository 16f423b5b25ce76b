#pragma once

#include <QString>
#include <optional>

#include "features/profile/domain/profile_info.h"

// What the profile page shows. Loading and the error key describe the last load; busy is set
// while an action runs (and through the reload that follows it); the profile shown before stays
// while a reload runs or after one failed.
struct ProfilePageState {
  std::optional<ProfileInfo> profile;
  bool loading = true;
  bool busy = false;
  bool signingOut = false;
  // Catalog key of the failed load, empty for none.
  QString errorKey;
  // "<version>+<build>", empty while unknown.
  QString versionText;
  // Raised by every load that brought a profile, so the avatar is fetched again.
  int avatarRevision = 0;

  bool operator==(const ProfilePageState&) const = default;
};
