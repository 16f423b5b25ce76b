#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/wave/domain/wave_models.h"

// The first page or a wave is being read; also the first state.
struct WaveLoading {
  bool operator==(const WaveLoading&) const = default;
};

// The pages of the wave list loaded so far, in the server's order. `hasMore`: the last page was
// full, so the server may hold more; `loadingMore`: the next page is being read.
struct WaveListReady {
  QList<WaveInfo> items;
  bool hasMore = false;
  bool loadingMore = false;
  bool operator==(const WaveListReady&) const = default;
};

// One wave on its detail page: the result of the last run made there, whether a run or cancel
// is in flight, and a one-shot message key that the page shows once and then clears.
struct WaveDetailReady {
  WaveInfo wave;
  std::optional<WaveRunResult> lastResult;
  bool busy = false;
  std::optional<QString> message;
  bool operator==(const WaveDetailReady&) const = default;
};

// Reading failed; `message` is the failure's catalog key.
struct WaveFailureState {
  QString message;
  bool operator==(const WaveFailureState&) const = default;
};

using WaveState = std::variant<WaveLoading, WaveListReady, WaveDetailReady, WaveFailureState>;
