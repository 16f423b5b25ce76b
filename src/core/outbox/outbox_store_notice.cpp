#include "core/outbox/outbox_store_notice.h"

#include "l10n/s.h"

QString outboxStoreWarning(const OutboxStoreNotice& notice, std::optional<qint64> reader) {
  const S& s = S::of();
  if (notice.kind == OutboxStoreNotice::Kind::stalled) return s.outboxStoreStalled();
  if (notice.operations < 0) return s.outboxSetAsideUncounted(notice.keptAs);
  const QString warning = s.outboxSetAside(notice.operations, notice.keptAs);
  if (!reader || notice.operations == 0) return warning;
  // Whose they were, as the reader sees it: records that name no owner are replayed by whoever
  // signs in, so they were the reader's too.
  int mine = 0;
  for (const OutboxOwnerCount& owner : notice.owners)
    if (!owner.userId || *owner.userId == *reader) mine += owner.operations;
  return s.outboxSetAsideOwners(warning, mine, notice.operations - mine);
}
