/*
 * Builds `count` operations with distinct ids and creation times one millisecond apart, all for
 * user 7. It then opens a store on the path, which makes its tables, and appends every operation
 * in one call; the append is skipped when there are none.
 */
#include "support/outbox/queue_filler.h"

#include <QDateTime>
#include <chrono>

#include "core/outbox/outbox_store.h"

void fillQueue(const QString& path, int count, const QString& kind,
               const std::function<QString(int)>& payloadOf) {
  QList<OutboxOp> ops;
  ops.reserve(count);
  for (int i = 0; i < count; ++i) {
    OutboxOp op;
    op.id = QString::number(1700000000000000LL + i, 36);
    op.kind = kind;
    op.payload = payloadOf(i);
    op.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i);
    op.userId = 7;
    ops << op;
  }
  OutboxStore store(path, std::chrono::seconds(1));
  store.open(QDateTime::currentDateTime());
  if (!ops.isEmpty()) store.appendAll(ops, QStringLiteral("bench"), QStringLiteral("filled"));
}
