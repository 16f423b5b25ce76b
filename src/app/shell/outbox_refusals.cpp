#include "app/shell/outbox_refusals.h"

void OutboxRefusals::add(const OutboxDropNotice& notice) {
  notices_.append(notice);
  Q_EMIT changed();
}

void OutboxRefusals::dismiss(int index) {
  if (index < 0 || index >= notices_.size()) return;
  notices_.removeAt(index);
  Q_EMIT changed();
}

QStringList OutboxRefusals::warnings() const {
  QStringList texts;
  for (const OutboxDropNotice& notice : notices_) texts << outboxDropWarning(notice);
  return texts;
}
