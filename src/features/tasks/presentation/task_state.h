#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "features/tasks/domain/task_repository.h"

// The list is being loaded; also the first state.
struct TaskLoading {
  bool operator==(const TaskLoading&) const = default;
};

// The loaded tasks. `hasMore`: the list filled a whole page, so the server may hold more.
// Nothing pages further: `loadingMore` stays false.
struct TaskListReady {
  QList<TaskInfo> tasks;
  bool hasMore = false;
  bool loadingMore = false;

  static TaskListReady of(QList<TaskInfo> tasks) {
    const bool full = tasks.size() >= TaskRepository::kPageSize;
    return {std::move(tasks), full, false};
  }

  bool operator==(const TaskListReady&) const = default;
};

// The last load or action failed; `message` is what the user is told.
struct TaskFailureState {
  QString message;
  bool operator==(const TaskFailureState&) const = default;
};

using TaskState = std::variant<TaskLoading, TaskListReady, TaskFailureState>;
