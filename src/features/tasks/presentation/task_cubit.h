#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/in_flight.h"
#include "core/widgets/request_generations.h"
#include "features/tasks/presentation/task_labels.h"
#include "features/tasks/presentation/task_state.h"

class TaskRepository;

// The task screen's state: loading, the list, or the failure's text. Claiming, starting and
// finishing a task reload the list in place afterwards. A task whose step is running (up to the
// end of its reload) ignores further presses, so a double click sends one call; steps of
// different tasks run side by side. Of overlapping loads the newest decides the list, and
// answers that arrive after the session changed are dropped.
class TaskCubit : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the router for the task page")
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
  Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)

 public:
  // `session` reads the sign-in cache's session generation (none: one session throughout).
  explicit TaskCubit(TaskRepository& repository, std::function<quint64()> session = {},
                     QObject* parent = nullptr);

  const TaskState& state() const { return state_.get(); }
  bool loading() const { return std::holds_alternative<TaskLoading>(state()); }
  bool ready() const { return std::holds_alternative<TaskListReady>(state()); }
  bool failed() const { return std::holds_alternative<TaskFailureState>(state()); }
  bool showsLoadFailure() const override { return failed(); }
  QString failureText() const;
  // The loaded tasks; empty unless the list is ready.
  QList<TaskInfo> tasks() const;

  // Whether a step of the task is running.
  bool isBusy(qint64 taskId) const { return busy_.isRunning(QString::number(taskId)); }

  QCoro::Task<void> load();
  QCoro::Task<void> claim(qint64 taskId);
  QCoro::Task<void> begin(qint64 taskId);
  QCoro::Task<void> finish(qint64 taskId);

  // For the page: loads again (retry, pull to refresh, F5).
  Q_INVOKABLE void reload();
  // For the page: takes the step that the task's status offers, if any. The task is named by its
  // id as text.
  Q_INVOKABLE void act(const QString& taskIdText);

 Q_SIGNALS:
  // A load or a step failed with this text; raised for every failure, also when the text is the
  // one already shown.
  void failureRaised(const QString& text);
  // A task's step started or ended.
  void busyChanged();

 private:
  QCoro::Task<void> runAction(TaskAction action, qint64 taskId);
  QCoro::Task<void> refreshInPlace();
  // Asks for the list and publishes it, or the failure, when `ticket` is still the newest load.
  QCoro::Task<void> fetchList(RequestGenerations::Ticket ticket);
  void fail(const QString& text);

  TaskRepository& repository_;
  RequestGenerations loads_;
  InFlight busy_;
  StateCell<TaskState> state_{*this, TaskLoading{}};
};
