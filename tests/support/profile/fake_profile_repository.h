#pragma once

#include <QHash>
#include <QStringList>
#include <exception>

#include "features/profile/domain/profile_repository.h"
#include "support/async/held_answers.h"

// A profile repository that records its calls ("getMe", "updateProfile", ...) with their
// arguments, answers `profile` to getMe, throws the failure set for an operation's name, and,
// while `hold` is set, keeps each call waiting until the test releases it by its number.
class FakeProfileRepository final : public ProfileRepository {
 public:
  QCoro::Task<ProfileInfo> getMe() override;
  QCoro::Task<void> updateProfile(QString nickname, QString realname) override;
  QCoro::Task<QString> uploadAvatar(QString filePath) override;
  QCoro::Task<void> deleteAvatar() override;
  QCoro::Task<void> changePassword(QString currentPassword, QString newPassword) override;
  QCoro::Task<void> sendContactVerification(QString contact, bool phone) override;
  QCoro::Task<void> bindContact(QString code, QString contact, bool phone) override;

  // Lets call number `call` (its index in `calls`) go on.
  void release(int call) { held_.settle(call, 0); }
  int count(const QString& name) const;

  ProfileInfo profile;
  QHash<QString, std::exception_ptr> failures;
  bool hold = false;
  QStringList calls;
  QList<QStringList> arguments;

 private:
  QCoro::Task<void> step(QString name, QStringList args);
  HeldAnswers<int> held_;
};
