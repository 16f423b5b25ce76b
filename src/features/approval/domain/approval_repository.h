#pragma once

#include <qcoro/qcorotask.h>

#include "features/approval/domain/approval_models.h"

// Approval requests on the server; the registry key of the approval repository. Every call
// throws an ApprovalFailure for a failed call; any other error (a reply that cannot be read)
// passes out as it is.
class ApprovalRepository {
 public:
  virtual ~ApprovalRepository() = default;

  // One page (of 50) of the requests the filter asks for, in the server's order.
  virtual QCoro::Task<QList<ApprovalInfo>> listRequests(ApprovalFilter filter, int page) = 0;
  // An empty comment is not sent.
  virtual QCoro::Task<void> approve(qint64 id, std::optional<QString> comment) = 0;
  virtual QCoro::Task<void> reject(qint64 id, std::optional<QString> comment) = 0;
  virtual QCoro::Task<void> cancel(qint64 id) = 0;
};
