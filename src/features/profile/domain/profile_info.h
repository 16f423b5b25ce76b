#pragma once

#include <QString>
#include <optional>

// The signed-in user as the profile page shows it. Made only from the server's user record;
// every text the record lacks is empty.
struct ProfileInfo {
  qint64 id = 0;
  QString username;
  QString nickname;
  QString realname;
  QString mobile;
  QString email;
  QString orgUnitName;
  QString positionName;
  QString tenantName;
  // The picture's address; an empty address counts as none.
  std::optional<QString> avatar;
  // As the server sent it; never parsed or reformatted.
  std::optional<QString> lastLoginAt;

  // The nickname, else the real name, else the user name, else an em dash.
  QString displayName() const;

  bool operator==(const ProfileInfo&) const = default;
};
