#pragma once

#include <QHash>
#include <QStringList>
#include <exception>

#include "features/mfa/domain/mfa_repository.h"
#include "support/async/held_answers.h"

// A multi-factor repository that keeps a status like the server does (confirming turns it on,
// disabling off), records its calls ("getStatus", "confirmEnroll", ...) with their arguments,
// throws the failure set for an operation's name, and, while `hold` is set, keeps each call
// waiting until the test releases it by its number.
class FakeMfaRepository final : public MfaRepository {
 public:
  QCoro::Task<MfaStatus> getStatus() override;
  QCoro::Task<MfaEnrollStart> startEnroll() override;
  QCoro::Task<void> confirmEnroll(QString operationId, QString totpCode) override;
  QCoro::Task<MfaBackupCodes> generateBackupCodes() override;
  QCoro::Task<void> disable() override;

  void release(int call) { held_.settle(call, 0); }
  int count(const QString& name) const { return int(calls.count(name)); }

  MfaStatus status;
  MfaEnrollStart enrollment{QStringLiteral("otpauth://totp/demo?secret=ABC"),
                            QStringLiteral("op-1")};
  MfaBackupCodes codes{{QStringLiteral("1111-2222"), QStringLiteral("3333-4444")}};
  QHash<QString, std::exception_ptr> failures;
  bool hold = false;
  QStringList calls;
  QList<QStringList> arguments;

 private:
  QCoro::Task<void> step(QString name, QStringList args);
  HeldAnswers<int> held_;
};
