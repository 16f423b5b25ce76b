#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <optional>

#include "features/consumable/domain/consumable_info.h"

// The warehouse's packaging consumables: the registry key of the consumable repository. Failed
// server calls throw the ApiException itself; nothing is queued while the network is down.
class ConsumableRepository {
 public:
  virtual ~ConsumableRepository() = default;

  // The first 100 consumables, enabled and disabled alike, in the server's order.
  virtual QCoro::Task<QList<ConsumableInfo>> list() = 0;

  // Changes the stock of consumable `id` by `delta` (positive: stock in, negative: issue) for
  // `reason`; `referenceNo` travels only when given.
  virtual QCoro::Task<void> adjust(qint64 id, qint64 delta, QString reason,
                                   std::optional<QString> referenceNo) = 0;
};
