/*
 * Derives two facts from a wave's wire texts: whether its status still allows a run, and how many
 * members remain unfinished.
 */
#include "features/wave/domain/wave_models.h"

bool WaveInfo::canRun() const {
  return status != wave_status::kCompleted && status != wave_status::kCancelled;
}

int WaveInfo::pendingCount() const {
  int pending = 0;
  for (const WavePickingInfo& member : members)
    if (member.state != QLatin1String("DONE") && member.state != QLatin1String("CANCELLED"))
      ++pending;
  return pending;
}
