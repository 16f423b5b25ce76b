#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/cyclecount/domain/count_models.h"

// The plans are being read; also the first state.
struct CycleCountLoading {
  bool operator==(const CycleCountLoading&) const = default;
};

// The plans and the tasks of the chosen plan. `message` is a one-shot catalog key that the page
// shows once and then clears.
struct CycleCountReady {
  QList<CountPlanInfo> plans;  // every plan of the last listing, whatever its status
  std::optional<CountPlanInfo> selectedPlan;
  bool pendingOnly = true;
  QList<CountTaskInfo> tasks;
  bool busy = false;  // a count is being submitted
  std::optional<QString> message;

  // The fields to replace in a copy; a field left out is kept. The message is kept too unless
  // `clearMessage` is set (then the copy has none) or a new one is given. A selected plan cannot
  // be removed this way.
  struct Changes {
    std::optional<QList<CountPlanInfo>> plans{};
    std::optional<CountPlanInfo> selectedPlan{};
    std::optional<bool> pendingOnly{};
    std::optional<QList<CountTaskInfo>> tasks{};
    std::optional<bool> busy{};
    std::optional<QString> message{};
    bool clearMessage = false;
  };
  CycleCountReady copyWith(Changes changes) const {
    CycleCountReady next = *this;
    if (changes.plans) next.plans = std::move(*changes.plans);
    if (changes.selectedPlan) next.selectedPlan = std::move(changes.selectedPlan);
    if (changes.pendingOnly) next.pendingOnly = *changes.pendingOnly;
    if (changes.tasks) next.tasks = std::move(*changes.tasks);
    if (changes.busy) next.busy = *changes.busy;
    if (changes.clearMessage)
      next.message.reset();
    else if (changes.message)
      next.message = std::move(changes.message);
    return next;
  }

  bool operator==(const CycleCountReady&) const = default;
};

// Reading the plans failed; `message` is the failure's catalog key.
struct CycleCountFailureState {
  QString message;
  bool operator==(const CycleCountFailureState&) const = default;
};

using CycleCountState = std::variant<CycleCountLoading, CycleCountReady, CycleCountFailureState>;
