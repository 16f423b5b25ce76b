/*
 * Every repository call goes through one shared step. That step numbers the call by how many came
 * before it, records its name and arguments, and waits on that number while hold is set. It then
 * throws any failure set under the name. Status changes only after step returns, so a failing
 * confirm or disable leaves status unchanged.
 */
#include "support/mfa/fake_mfa_repository.h"

QCoro::Task<void> FakeMfaRepository::step(QString name, QStringList args) {
  const int call = int(calls.size());
  calls << name;
  arguments << args;
  // The held value is ignored; release() settles the call with 0 just to let it go on.
  if (hold) co_await held_.answer(call);
  if (const std::exception_ptr failure = failures.value(name)) std::rethrow_exception(failure);
}

QCoro::Task<MfaStatus> FakeMfaRepository::getStatus() {
  const QString name = QStringLiteral("getStatus");
  co_await step(name, {});
  co_return status;
}

QCoro::Task<MfaEnrollStart> FakeMfaRepository::startEnroll() {
  const QString name = QStringLiteral("startEnroll");
  co_await step(name, {});
  co_return enrollment;
}

QCoro::Task<void> FakeMfaRepository::confirmEnroll(QString operationId, QString totpCode) {
  const QString name = QStringLiteral("confirmEnroll");
  QStringList args;
  args << operationId << totpCode;
  co_await step(name, args);
  status.enabled = true;
}

QCoro::Task<MfaBackupCodes> FakeMfaRepository::generateBackupCodes() {
  const QString name = QStringLiteral("generateBackupCodes");
  co_await step(name, {});
  co_return codes;
}

QCoro::Task<void> FakeMfaRepository::disable() {
  const QString name = QStringLiteral("disable");
  co_await step(name, {});
  status.enabled = false;
}
