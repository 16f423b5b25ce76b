#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/loading/domain/loading_models.h"

// The lists are being read (also the first state).
struct LoadingListLoading {
  bool operator==(const LoadingListLoading&) const = default;
};

// The lists read and the status filter in force (absent: all).
struct LoadingListReady {
  QList<LoadingListInfo> lists;
  std::optional<QString> status;
  bool operator==(const LoadingListReady&) const = default;
};

// The message of the failure that ended the last read (empty for an unreadable reply); no
// filter is kept.
struct LoadingListFailure {
  QString message;
  bool operator==(const LoadingListFailure&) const = default;
};

using LoadingListState = std::variant<LoadingListLoading, LoadingListReady, LoadingListFailure>;
