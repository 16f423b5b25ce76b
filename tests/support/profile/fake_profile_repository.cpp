/*
 * Each repository method packs its arguments as strings and awaits step. step logs the call's name
 * and arguments at the same index, optionally waits for the test to release it, then throws any
 * failure set for that name. getMe and uploadAvatar return their fixed answers only after that.
 */
#include "support/profile/fake_profile_repository.h"

QCoro::Task<void> FakeProfileRepository::step(QString name, QStringList args) {
  // The number is taken before appending, so the first call is 0, matching its index in `calls`
  // and the number release expects.
  const int call = int(calls.size());
  calls << name;
  arguments << args;
  if (hold) co_await held_.answer(call);
  // The failure is looked up after the hold, so a failure set while a call waits still applies
  // when it is released.
  if (const std::exception_ptr failure = failures.value(name)) std::rethrow_exception(failure);
}

int FakeProfileRepository::count(const QString& name) const {
  return int(calls.count(name));
}

QCoro::Task<ProfileInfo> FakeProfileRepository::getMe() {
  const QStringList args;
  const QString name = QString::fromLatin1("getMe");
  co_await step(name, args);
  co_return profile;
}

QCoro::Task<void> FakeProfileRepository::updateProfile(QString nickname, QString realname) {
  QStringList args;
  args << nickname << realname;
  const QString name = QString::fromLatin1("updateProfile");
  co_await step(name, args);
}

QCoro::Task<QString> FakeProfileRepository::uploadAvatar(QString filePath) {
  QStringList args;
  args << filePath;
  const QString name = QString::fromLatin1("uploadAvatar");
  co_await step(name, args);
  co_return QStringLiteral("http://pictures.test/1");
}

QCoro::Task<void> FakeProfileRepository::deleteAvatar() {
  const QStringList args;
  const QString name = QString::fromLatin1("deleteAvatar");
  co_await step(name, args);
}

QCoro::Task<void> FakeProfileRepository::changePassword(QString currentPassword,
                                                        QString newPassword) {
  QStringList args;
  args << currentPassword << newPassword;
  const QString name = QString::fromLatin1("changePassword");
  co_await step(name, args);
}

QCoro::Task<void> FakeProfileRepository::sendContactVerification(QString contact, bool phone) {
  QStringList args;
  // The flag is recorded as "phone" or "email", so every argument list stays strings.
  args << contact << (phone ? QString::fromLatin1("phone") : QString::fromLatin1("email"));
  const QString name = QString::fromLatin1("sendContactVerification");
  co_await step(name, args);
}

QCoro::Task<void> FakeProfileRepository::bindContact(QString code, QString contact, bool phone) {
  QStringList args;
  args << code << contact << (phone ? QString::fromLatin1("phone") : QString::fromLatin1("email"));
  const QString name = QString::fromLatin1("bindContact");
  co_await step(name, args);
}
