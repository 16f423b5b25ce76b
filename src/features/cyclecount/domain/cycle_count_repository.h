#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <optional>

#include "core/outbox/replay_key.h"
#include "features/cyclecount/domain/count_models.h"

// The count plans and their tasks on the server. Every failure of a call is a CycleCountFailure;
// a count that cannot get through is stored in the offline queue and reported as
// CycleCountQueuedOfflineFailure (or CycleCountQueuedBehindFailure when an earlier count of the
// task still waits there). Reads are never queued.
class CycleCountRepository {
 public:
  static constexpr int kPlanPageSize = 20;
  using ReplayKey = outbox_staging::ReplayKey;

  virtual ~CycleCountRepository() = default;

  // The first kPlanPageSize plans, in the server's order.
  virtual QCoro::Task<QList<CountPlanInfo>> listPlans() = 0;
  // The tasks of a plan; with a status only those whose status is exactly that one.
  virtual QCoro::Task<QList<CountTaskInfo>> listTasks(qint64 planId,
                                                      std::optional<QString> status) = 0;
  // Submits a counted quantity; an empty remark is not sent. With a key: a replay from the queue
  // under that Idempotency-Key, which never stores the count again.
  virtual QCoro::Task<void> submitCount(qint64 taskId, qint64 countedQty, QString remark,
                                        ReplayKey key = {}) = 0;
};
