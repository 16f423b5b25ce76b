#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "core/outbox/replay_key.h"
#include "features/wave/domain/wave_models.h"

// The waves on the server. Every failure of a call is a WaveFailure; a run or cancel that cannot
// get through is stored in the offline queue and reported as WaveQueuedOfflineFailure. Reads are
// never queued.
class WaveRepository {
 public:
  using ReplayKey = outbox_staging::ReplayKey;
  static constexpr int kPageSize = 20;

  virtual ~WaveRepository() = default;

  // One page (from 1) of kPageSize waves, in the server's order.
  virtual QCoro::Task<QList<WaveInfo>> listWaves(int page) = 0;
  virtual QCoro::Task<WaveInfo> getById(qint64 id) = 0;
  // `number` is the wave's number, kept with a queued call for the messages about it. `key` is
  // empty for the user's call, which takes a new Idempotency-Key before its first attempt and is
  // queued under it; a replay from the queue passes its record's key and is never stored again.
  // While the same call for the wave waits in the queue, WaveAlreadyWaitingFailure is thrown
  // and nothing is sent.
  virtual QCoro::Task<WaveRunResult> run(qint64 id, QString number, ReplayKey key = {}) = 0;
  virtual QCoro::Task<void> cancel(qint64 id, QString number, ReplayKey key = {}) = 0;
};
