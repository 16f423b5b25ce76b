#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/rma/domain/rma_models.h"

// Something is being fetched; also the first state.
struct RmaLoading {
  bool operator==(const RmaLoading&) const = default;
};

// The list of returns.
struct RmaListReady {
  QList<RmaInfo> items;
  bool operator==(const RmaListReady&) const = default;
};

// One return with every location the server listed (the page picks the restock targets).
struct RmaDetailReady {
  RmaInfo rma;
  QList<RmaLocationInfo> locations;
  bool operator==(const RmaDetailReady&) const = default;
};

// An operation failed; `message` is shown as it is. `completedAction` names the success key of a
// receipt or settlement that went through before the failure (the re-read after it failed): the
// action is done and must not be offered again as if it were not.
struct RmaFailureState {
  QString message;
  std::optional<QString> completedAction;
  bool operator==(const RmaFailureState&) const = default;
};

// A receipt or settlement went through and the return was read again. `message` is the success
// key ("rmaReceiveSuccess" or "rmaSettleSuccess"), shown once. A sibling of RmaDetailReady, not a
// kind of it.
struct RmaActionSuccess {
  RmaInfo rma;
  QList<RmaLocationInfo> locations;
  QString message;
  bool operator==(const RmaActionSuccess&) const = default;
};

using RmaState =
    std::variant<RmaLoading, RmaListReady, RmaDetailReady, RmaFailureState, RmaActionSuccess>;
