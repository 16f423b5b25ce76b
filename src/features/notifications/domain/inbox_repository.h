#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "features/notifications/domain/inbox_models.h"

// The signed-in user's inbox on the server. Both calls throw an InboxFailure when the server
// cannot be reached or refuses.
class InboxRepository {
 public:
  // Entries per page.
  static constexpr int kPageSize = 20;

  virtual ~InboxRepository() = default;

  // One page of the inbox, in the server's order; pages count from 1.
  virtual QCoro::Task<QList<InboxItem>> listInbox(int page) = 0;
  // Marks the entries read; no ids marks all of the user's entries.
  virtual QCoro::Task<void> markAsRead(QList<qint64> recipientIds = {}) = 0;
};
