#pragma once

#include <QList>

#include "features/notifications/domain/inbox_models.h"

// The inbox as loaded so far. Empty (the initial and the signed-out state): no entries, nothing
// unread, no more pages, not loading, not busy.
struct InboxState {
  // Page after page, in the server's order.
  QList<InboxItem> items;
  int unreadCount = 0;
  // The last page loaded was full, so another may follow.
  bool hasMore = false;
  // A further page is being loaded.
  bool loadingMore = false;
  // Entries are being marked read.
  bool busy = false;

  bool operator==(const InboxState&) const = default;
};
