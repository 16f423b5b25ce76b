/*
 * Holds the cycle-count page's state: loading, a failure, or a CycleCountReady with the plans, the
 * selected plan, its tasks, the pending-only filter, busy and a message key. Each read takes a
 * ticket from its own RequestGenerations (plans_, tasks_, submissions_) and is dropped when a
 * newer read began or, for a submission, the session changed, and when the cubit has gone. load
 * reads the plans and then the tasks of the first plan in progress; submitCount sends one count at
 * a time, marks the task counted at once, then reads tasks and plans again; rereadQuietly
 * refreshes without a spinner and keeps what fails to load.
 */
#include "features/cyclecount/presentation/cycle_count_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "features/cyclecount/domain/cycle_count_failure.h"
#include "features/cyclecount/domain/cycle_count_repository.h"
#include "features/cyclecount/presentation/cycle_count_rules.h"

const QString CycleCountCubit::kSubmittedKey = QStringLiteral("countSubmitted");
const QString CycleCountCubit::kUnknownKey = QStringLiteral("countUnknown");

CycleCountCubit::CycleCountCubit(CycleCountRepository& repository, std::function<quint64()> session,
                                 QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      plans_(session),
      tasks_(session),
      submissions_(std::move(session)) {}

// Outside the ready state this is a default CycleCountReady, so copyWith works from any state.
CycleCountReady CycleCountCubit::ready() const {
  if (const auto* r = std::get_if<CycleCountReady>(&state())) return *r;
  return {};
}

void CycleCountCubit::publishReady(CycleCountReady next) {
  state_.publish(std::move(next));
}

// A CycleCountFailure gives its messageKey through failureMessageKey; kUnknownKey is the fallback
// handed to describeFailure.
QString CycleCountCubit::messageKeyOf(const std::exception_ptr& error, const QString& what) {
  return describeFailure(error, what, kUnknownKey, failureMessageKey<CycleCountFailure>);
}

QCoro::Task<void> CycleCountCubit::load() {
  auto guard = CoGuard(this);
  const RequestGenerations::Ticket ticket = plans_.begin();
  // Task lists still on their way belong to what is being replaced.
  tasks_.begin();
  state_.publish(CycleCountLoading{});
  Outcome<QList<CountPlanInfo>> listed = co_await outcomeOf(repository_.listPlans());
  // A newer load, or the cubit going, discards this answer without publishing anything.
  if (!guard || !plans_.isNewest(ticket)) co_return;
  if (listed.failed()) {
    state_.publish(
        CycleCountFailureState{messageKeyOf(listed.error(), QStringLiteral("Count plans"))});
    co_return;
  }
  const QList<CountPlanInfo> plans = listed.take();
  CycleCountReady next;
  next.plans = plans;
  next.selectedPlan = count_rules::firstInProgress(plans);
  next.busy = busy();
  publishReady(next);
  // With no plan in progress selectedPlan stays empty and no tasks are read.
  if (next.selectedPlan) co_await reloadTasks(next.selectedPlan->id);
}

QCoro::Task<std::optional<CycleCountCubit::TaskRead>> CycleCountCubit::readTasks(qint64 planId) {
  auto guard = CoGuard(this);
  const RequestGenerations::Ticket ticket = tasks_.begin();
  // The filter is read when the read starts; togglePendingOnly publishes the new value before
  // calling here.
  const bool pendingOnly = ready().pendingOnly;
  TaskRead read;
  try {
    read.tasks = co_await repository_.listTasks(
        planId, pendingOnly ? std::optional<QString>(count_status::kPending) : std::nullopt);
  } catch (...) {
    // A failure becomes a message key in the result instead of an exception, so the callers can
    // still publish it.
    read.failureKey = messageKeyOf(std::current_exception(), QStringLiteral("Count tasks"));
  }
  // nullopt means the answer is stale or the cubit has gone; a failed read still comes back, with
  // no tasks and a failureKey.
  if (!guard || !tasks_.isNewest(ticket)) co_return std::nullopt;
  co_return read;
}

QCoro::Task<void> CycleCountCubit::reloadTasks(qint64 planId) {
  auto guard = CoGuard(this);
  const std::optional<TaskRead> read = co_await readTasks(planId);
  if (!guard || !read) co_return;
  // The failure's message; the tasks stay as they were.
  publishReady(ready().copyWith({.tasks = read->tasks, .message = read->failureKey}));
  if (read->tasks) tellRecordsRead();
}

QCoro::Task<void> CycleCountCubit::selectPlan(CountPlanInfo plan) {
  // The tasks are emptied at once, so the old plan's tasks never show under the new one.
  publishReady(ready().copyWith({.selectedPlan = plan, .tasks = QList<CountTaskInfo>()}));
  co_await reloadTasks(plan.id);
}

QCoro::Task<void> CycleCountCubit::togglePendingOnly() {
  const CycleCountReady current = ready();
  publishReady(
      current.copyWith({.pendingOnly = !current.pendingOnly, .tasks = QList<CountTaskInfo>()}));
  if (current.selectedPlan) co_await reloadTasks(current.selectedPlan->id);
}

QCoro::Task<bool> CycleCountCubit::submitCount(CountTaskInfo task, qint64 countedQty,
                                               QString remark) {
  // A second submission while one runs returns false at once and leaves the state untouched.
  auto running = submitting_.tryBegin();
  if (!running) co_return false;
  auto guard = CoGuard(this);
  const RequestGenerations::Ticket ticket = submissions_.begin();
  publishReady(ready().copyWith({.busy = true, .clearMessage = true}));
  const Outcome<void> sent =
      co_await outcomeOf(repository_.submitCount(task.id, countedQty, remark));
  if (!guard) co_return false;
  // Signed out or another user signed in while sending: only busy is cleared, with no message.
  if (!submissions_.sameSession(ticket)) {
    running.reset();
    publishReady(ready().copyWith({.busy = false}));
    co_return false;
  }
  if (sent.failed()) {
    running.reset();
    const QString key = messageKeyOf(sent.error(), QStringLiteral("Count submission"));
    publishReady(ready().copyWith({.busy = false, .message = key}));
    // Returns true only when count_rules::isQueuedKey accepts the key, false for any other
    // failure.
    co_return count_rules::isQueuedKey(key);
  }

  // Accepted: reported at once, with the task shown as counted until the tasks are read again.
  {
    const CycleCountReady current = ready();
    publishReady(current.copyWith({.tasks = count_rules::markedCounted(
                                       current.tasks, task.id, countedQty, current.pendingOnly),
                                   .message = kSubmittedKey}));
  }

  std::optional<QString> failureKey;
  const std::optional<CountPlanInfo> selected = ready().selectedPlan;
  std::optional<TaskRead> read;
  if (selected) {
    // When a newer task read overtakes this one, read is nullopt and the tasks stay as marked.
    read = co_await readTasks(selected->id);
    if (!guard) co_return true;
    if (read && read->failureKey) failureKey = read->failureKey;
  }
  std::optional<QList<CountPlanInfo>> plans;
  try {
    plans = co_await repository_.listPlans();
  } catch (...) {
    // The earlier plans stay.
    const QString key = messageKeyOf(std::current_exception(), QStringLiteral("Count plans"));
    // A task read failure comes before a plans failure, so only the first failure's key is shown.
    if (!failureKey) failureKey = key;
  }
  if (!guard) co_return true;
  // The slot is freed only after both rereads, so a new count cannot start until the lists have
  // been read again.
  running.reset();
  CycleCountReady next = ready();
  next.busy = false;
  // After a session change busy still clears, but nothing read for the previous user is applied.
  if (!submissions_.sameSession(ticket)) {
    publishReady(std::move(next));
    co_return true;
  }
  // Applied only while that plan is still the one selected: a newer choice has its own reading.
  const bool tasksRead =
      read && read->tasks && next.selectedPlan && next.selectedPlan->id == selected->id;
  if (tasksRead) next.tasks = *read->tasks;
  if (plans) {
    next.plans = *plans;
    // The selected plan as just read (its counted number has moved).
    if (next.selectedPlan)
      if (const auto fresh = count_rules::planById(*plans, next.selectedPlan->id))
        next.selectedPlan = fresh;
  }
  // A failed reread replaces the countSubmitted message published above.
  if (failureKey) next.message = failureKey;
  publishReady(std::move(next));
  if (tasksRead) tellRecordsRead();
  co_return true;
}

QCoro::Task<bool> CycleCountCubit::rereadQuietly() {
  auto guard = CoGuard(this);
  // There is nothing to refresh in the loading or failure state; true reports no failure.
  if (!std::holds_alternative<CycleCountReady>(state())) co_return true;
  const std::optional<CountPlanInfo> selected = ready().selectedPlan;
  std::optional<TaskRead> read;
  if (selected) {
    read = co_await readTasks(selected->id);
    if (!guard) co_return true;
  }
  Outcome<QList<CountPlanInfo>> plans = co_await outcomeOf(repository_.listPlans());
  std::optional<QString> failure = read ? read->failureKey : std::nullopt;
  if (plans.failed()) {
    const QString key = messageKeyOf(plans.error(), QStringLiteral("Count plans"));
    if (!failure) failure = key;
  }
  // A reload meanwhile shows what it reads itself.
  if (!guard || !std::holds_alternative<CycleCountReady>(state())) co_return true;
  CycleCountReady next = ready();
  const bool tasksRead =
      read && read->tasks && next.selectedPlan && next.selectedPlan->id == selected->id;
  if (tasksRead) next.tasks = *read->tasks;
  if (!plans.failed()) {
    next.plans = plans.take();
    if (next.selectedPlan)
      if (const auto fresh = count_rules::planById(next.plans, next.selectedPlan->id))
        next.selectedPlan = fresh;
  }
  // What failed keeps what was shown of it (the queue's watch tells the failure).
  publishReady(std::move(next));
  if (tasksRead) tellRecordsRead();
  // false when either read failed, while the state keeps what was shown of it.
  co_return !failure;
}

void CycleCountCubit::clearMessage() {
  const auto* r = std::get_if<CycleCountReady>(&state());
  // Nothing is published when there is no message, so no change notice goes out.
  if (!r || !r->message) return;
  publishReady(r->copyWith({.clearMessage = true}));
}
