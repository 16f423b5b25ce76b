#include "core/outbox/outbox_store_notice.h"

#include "l10n/s.h"

QString outboxStoreWarning(const OutboxStoreNotice& notice) {
  const S& s = S::of();
  if (notice.kind == OutboxStoreNotice::Kind::stalled) return s.outboxStoreStalled();
  return notice.operations >= 0 ? s.outboxSetAside(notice.operations) : s.outboxSetAsideUncounted();
}
