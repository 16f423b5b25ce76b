#pragma once

#include <QString>
#include <QStringList>

// Whether multi-factor sign-in is on for the signed-in user. An absent answer counts as off.
struct MfaStatus {
  bool enabled = false;

  bool operator==(const MfaStatus&) const = default;
};

// An authenticator enrolment that the server started and waits to see confirmed. The address
// carries the shared secret: it is shown to the user and never logged.
struct MfaEnrollStart {
  QString otpAuthUrl;
  QString operationId;

  bool operator==(const MfaEnrollStart&) const = default;
};

// One-time backup codes in the server's order. Secrets: shown once, never logged or stored.
struct MfaBackupCodes {
  QStringList codes;

  bool operator==(const MfaBackupCodes&) const = default;
};
