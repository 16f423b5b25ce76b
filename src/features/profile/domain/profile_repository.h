#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "features/profile/domain/profile_info.h"

// The signed-in user's own profile on the server; the registry key of the profile repository.
// Every operation is one server call and keeps nothing. A failed call throws a ProfileFailure;
// anything else (an unreadable picture file, a reply of the wrong shape) passes through as it is.
class ProfileRepository {
 public:
  virtual ~ProfileRepository() = default;

  virtual QCoro::Task<ProfileInfo> getMe() = 0;
  // Sends only the texts that are not empty: an empty text leaves that field as it is.
  virtual QCoro::Task<void> updateProfile(QString nickname, QString realname) = 0;
  // Uploads the file's bytes unchanged; gives the picture's address (empty when the reply has
  // none).
  virtual QCoro::Task<QString> uploadAvatar(QString filePath) = 0;
  virtual QCoro::Task<void> deleteAvatar() = 0;
  virtual QCoro::Task<void> changePassword(QString currentPassword, QString newPassword) = 0;
  // Asks the server to send a verification code to the mobile number (`phone`) or address.
  virtual QCoro::Task<void> sendContactVerification(QString contact, bool phone) = 0;
  virtual QCoro::Task<void> bindContact(QString code, QString contact, bool phone) = 0;
};
