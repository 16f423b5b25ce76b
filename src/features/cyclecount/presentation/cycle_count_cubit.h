#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <exception>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "core/widgets/request_generations.h"
#include "features/cyclecount/presentation/cycle_count_state.h"

class CycleCountRepository;

// The state of the cycle-count page: the plans, the plan being counted (the first in progress
// when the page opens), its tasks (all or only the pending ones) and the submission of counts,
// whose outcome is a one-shot message key in the state.
//
// Of the task lists asked for (plan change, filter change, reload after a count) the newest
// wins, so one plan's tasks never show while another is selected. One count runs at a time. A
// count the server accepted is reported as submitted and shown counted at once, before the
// tasks and plans are read again; a reading that fails afterwards reports its own failure.
// Answers that arrive after the session changed are dropped. A failure that is no
// CycleCountFailure is logged and reported as "countUnknown".
class CycleCountCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by the cycle-count page's holder")

 public:
  static const QString kSubmittedKey;  // "countSubmitted"
  static const QString kUnknownKey;    // "countUnknown"

  // `session` reads the sign-in cache's session generation (none: one session throughout).
  explicit CycleCountCubit(CycleCountRepository& repository, std::function<quint64()> session = {},
                           QObject* parent = nullptr);

  const CycleCountState& state() const { return state_.get(); }
  // The ready state, or the default one (no plans, pending only) while there is none.
  CycleCountReady ready() const;
  bool busy() const { return submitting_.isRunning(); }

  // Reads the plans, selects the first in progress and reads its pending tasks.
  QCoro::Task<void> load();
  QCoro::Task<void> selectPlan(CountPlanInfo plan);
  QCoro::Task<void> togglePendingOnly();
  // Submits a count (0 or more). True when the count was taken: accepted by the server or kept
  // in the offline queue. Nothing while another count is being submitted.
  QCoro::Task<bool> submitCount(CountTaskInfo task, qint64 countedQty, QString remark);
  // Reads the selected plan's tasks and the plans again, without a loading state: the offline
  // queue has sent or dropped a count. A reading that fails keeps what is shown and has its
  // failure as the message (one, the first, when both fail); it answers false.
  QCoro::Task<bool> rereadQuietly();
  // Removes the one-shot message once the page has shown it.
  void clearMessage();

  // The catalog key of a failure: the cycle-count failure's own, else "countUnknown" (logged
  // with its type).
  static QString messageKeyOf(const std::exception_ptr& error, const QString& what);

 private:
  struct TaskRead {
    std::optional<QList<CountTaskInfo>> tasks;
    std::optional<QString> failureKey;
  };
  // Reads the plan's tasks as the filter stands now; nothing when the reading is no longer the
  // newest (or the holder went) by the time it ends.
  QCoro::Task<std::optional<TaskRead>> readTasks(qint64 planId);
  QCoro::Task<void> reloadTasks(qint64 planId);
  void publishReady(CycleCountReady next);

  CycleCountRepository& repository_;
  RequestGenerations plans_;
  RequestGenerations tasks_;
  // Only to tell sessions apart: submissions do not replace one another.
  RequestGenerations submissions_;
  InFlight submitting_;
  StateCell<CycleCountState> state_{*this, CycleCountLoading{}};
};
