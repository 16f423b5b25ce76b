#pragma once

#include <qcoro/qcorotask.h>
#include <QList>

#include "features/tasks/domain/task_info.h"

// The warehouse tasks on the server: the first page of them, and the three steps a worker takes
// on one. Nothing is queued while offline: every failure (an ApiException for a failed call)
// reaches the caller.
class TaskRepository {
 public:
  // Tasks on the one page that is read.
  static constexpr qint32 kPageSize = 20;

  virtual ~TaskRepository() = default;

  // The first page of tasks, in the server's order.
  virtual QCoro::Task<QList<TaskInfo>> listTasks() = 0;
  // Claims the task for the user signed in when the call is made.
  virtual QCoro::Task<void> assign(qint64 taskId) = 0;
  virtual QCoro::Task<void> start(qint64 taskId) = 0;
  virtual QCoro::Task<void> complete(qint64 taskId) = 0;
};
