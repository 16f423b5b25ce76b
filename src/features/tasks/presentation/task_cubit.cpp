#include "features/tasks/presentation/task_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "core/utilities/logger.h"
#include "features/tasks/domain/task_repository.h"
#include "l10n/s.h"

namespace {

// The server call of one step on a task; free of the holder, which may go while it runs.
QCoro::Task<void> sendAction(TaskRepository& repository, TaskAction action, qint64 taskId) {
  switch (action) {
    case TaskAction::claim:
      co_await repository.assign(taskId);
      break;
    case TaskAction::start:
      co_await repository.start(taskId);
      break;
    case TaskAction::complete:
      co_await repository.complete(taskId);
      break;
    case TaskAction::none:
      break;
  }
}

// What the user is told of a failure: the server's reason for refusing a call, else the
// catalog's text (describeCallFailure).
QString failureTextOf(const std::exception_ptr& error) {
  return describeCallFailure(error, QStringLiteral("TaskCubit"), S::of().tasksUnknown());
}

}  // namespace

TaskCubit::TaskCubit(TaskRepository& repository, std::function<quint64()> session, QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      loads_(std::move(session)),
      busy_([this] { Q_EMIT busyChanged(); }) {}

QString TaskCubit::failureText() const {
  const auto* failure = std::get_if<TaskFailureState>(&state());
  return failure ? failure->message : QString();
}

QList<TaskInfo> TaskCubit::tasks() const {
  const auto* list = std::get_if<TaskListReady>(&state());
  return list ? list->tasks : QList<TaskInfo>();
}

void TaskCubit::fail(const QString& text) {
  if (isClosed()) return;
  state_.publish(TaskFailureState{text});
  Q_EMIT failureRaised(text);
}

QCoro::Task<void> TaskCubit::load() {
  const RequestGenerations::Ticket ticket = loads_.begin();
  state_.publish(TaskLoading{});
  co_await fetchList(ticket);
}

QCoro::Task<void> TaskCubit::refreshInPlace() {
  if (ready())
    co_await fetchList(loads_.begin());
  else
    co_await load();
}

QCoro::Task<void> TaskCubit::fetchList(RequestGenerations::Ticket ticket) {
  CoGuard guard(this);
  Outcome<QList<TaskInfo>> tasks = co_await outcomeOf(repository_.listTasks());
  if (!guard || isClosed() || !loads_.isNewest(ticket)) co_return;
  if (tasks.failed())
    fail(failureTextOf(tasks.error()));
  else
    state_.publish(TaskListReady::of(tasks.take()));
}

QCoro::Task<void> TaskCubit::runAction(TaskAction action, qint64 taskId) {
  if (action == TaskAction::none) co_return;
  // Held up to the end of the reload, so the row keeps refusing presses until it shows the
  // task's new status.
  auto running = busy_.tryBegin(QString::number(taskId));
  if (!running) co_return;
  const Posting posting = startPosting();
  CoGuard guard(this);
  // A list still loading is older than this step: the reload after it, or its failure, decides.
  const RequestGenerations::Ticket ticket = loads_.begin();
  const Outcome<void> sent = co_await outcomeOf(sendAction(repository_, action, taskId));
  if (!guard || isClosed() || !loads_.sameSession(ticket)) co_return;
  if (sent.failed()) {
    const QString text = failureTextOf(sent.error());
    // A refused step leaves the list as it was: the refusal is told, the rows stay.
    if (ready()) {
      Q_EMIT failureRaised(text);
      co_return;
    }
    // The failure is newer than any reload still running: none of them may cover it.
    loads_.begin();
    fail(text);
    co_return;
  }
  co_await refreshInPlace();
}

QCoro::Task<void> TaskCubit::claim(qint64 taskId) {
  return runAction(TaskAction::claim, taskId);
}

QCoro::Task<void> TaskCubit::begin(qint64 taskId) {
  return runAction(TaskAction::start, taskId);
}

QCoro::Task<void> TaskCubit::finish(qint64 taskId) {
  return runAction(TaskAction::complete, taskId);
}

void TaskCubit::reload() {
  detached(load(), QStringLiteral("TaskCubit::load"));
}

void TaskCubit::act(const QString& taskIdText) {
  bool ok = false;
  const qint64 id = taskIdText.toLongLong(&ok);
  if (!ok) return;
  for (const TaskInfo& task : tasks()) {
    if (task.id != id) continue;
    detached(runAction(taskActionFor(task.statusWire()), id), QStringLiteral("TaskCubit::act"));
    return;
  }
}
