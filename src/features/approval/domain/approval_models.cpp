/*
 * Maps each list filter to the wire status it asks the server for; the whole list asks for no
 * status.
 */
#include "features/approval/domain/approval_models.h"

std::optional<QString> statusOf(ApprovalFilter filter) {
  switch (filter) {
    case ApprovalFilter::all:
      break;
    case ApprovalFilter::pending:
      return QStringLiteral("PENDING");
    case ApprovalFilter::approved:
      return QStringLiteral("APPROVED");
    case ApprovalFilter::rejected:
      return QStringLiteral("REJECTED");
    case ApprovalFilter::cancelled:
      return QStringLiteral("CANCELLED");
  }
  // Only `all` gets here, since its case breaks out of the switch instead of returning.
  return std::nullopt;
}
