#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <exception>

#include "features/mfa/domain/mfa_models.h"

// The server accepted the confirmation call but said the enrolment did not succeed.
class MfaConfirmRefused : public std::exception {
 public:
  const char* what() const noexcept override { return "the enrolment was not confirmed"; }
};

// The signed-in user's multi-factor settings on the server. A failed server call throws the
// transport's ApiException unchanged; any other error passes through as it is.
class MfaRepository {
 public:
  virtual ~MfaRepository() = default;

  virtual QCoro::Task<MfaStatus> getStatus() = 0;
  // Starts an authenticator (time-based one-time password) enrolment.
  virtual QCoro::Task<MfaEnrollStart> startEnroll() = 0;
  // Sends the code as given. Throws MfaConfirmRefused when the reply says it did not succeed.
  virtual QCoro::Task<void> confirmEnroll(QString operationId, QString totpCode) = 0;
  virtual QCoro::Task<MfaBackupCodes> generateBackupCodes() = 0;
  virtual QCoro::Task<void> disable() = 0;
};
