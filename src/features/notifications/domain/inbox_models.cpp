/*
 * Counts unread entries with the one isUnread rule.
 */
#include "features/notifications/domain/inbox_models.h"

#include <algorithm>

int unreadCountOf(const QList<InboxItem>& items) {
  return int(std::count_if(items.begin(), items.end(),
                           [](const InboxItem& item) { return item.isUnread(); }));
}
