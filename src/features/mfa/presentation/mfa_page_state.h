#pragma once

#include <QString>
#include <optional>

#include "features/mfa/domain/mfa_models.h"
#include "features/mfa/presentation/mfa_rules.h"

// What the multi-factor page shows. While loading, the page shows only a progress circle. The
// error and success texts are only ever replaced (the error is cleared when an enrolment
// starts), so both survive a reload and can show at once.
struct MfaPageState {
  bool loading = true;
  std::optional<MfaStatus> status;
  std::optional<MfaEnrollStart> pending;
  std::optional<MfaBackupCodes> backupCodes;
  std::optional<mfa_rules::FailureText> error;
  // Catalog key of the last success, empty for none.
  QString successKey;

  bool enabled() const { return status && status->enabled; }
  bool operator==(const MfaPageState&) const = default;
};
