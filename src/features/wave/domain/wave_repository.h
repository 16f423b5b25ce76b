#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "features/wave/domain/wave_models.h"

// The waves on the server. Every failure of a call is a WaveFailure; a run or cancel that cannot
// get through is stored in the offline queue and reported as WaveQueuedOfflineFailure. Reads are
// never queued.
class WaveRepository {
 public:
  static constexpr int kPageSize = 20;

  virtual ~WaveRepository() = default;

  // One page (from 1) of kPageSize waves, in the server's order.
  virtual QCoro::Task<QList<WaveInfo>> listWaves(int page) = 0;
  virtual QCoro::Task<WaveInfo> getById(qint64 id) = 0;
  // `queueOnOffline` false: a replay from the queue, which never stores the call again.
  virtual QCoro::Task<WaveRunResult> run(qint64 id, bool queueOnOffline = true) = 0;
  virtual QCoro::Task<void> cancel(qint64 id, bool queueOnOffline = true) = 0;
};
