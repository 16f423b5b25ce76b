#pragma once

#include <QList>
#include <QString>
#include <exception>

#include "features/tasks/domain/task_repository.h"
#include "support/async/held_answers.h"

// A task repository for holder tests. Every call is recorded ("list", "assign", "start",
// "complete" with the task id). Unless `hold` is set, a call answers at once: the list gives
// `tasks`, and a call whose kind is in `failures` throws that failure (once). With `hold`, each
// call waits until the test settles it by its index in `calls`.
class FakeTaskRepository : public TaskRepository {
 public:
  struct Call {
    QString what;
    qint64 id = 0;
  };
  struct Outcome {
    QList<TaskInfo> tasks;
    std::exception_ptr error;
  };

  QList<Call> calls;
  QList<TaskInfo> tasks;
  QHash<QString, std::exception_ptr> failures;
  bool hold = false;

  int count(const QString& what) const {
    int n = 0;
    for (const Call& c : calls) n += c.what == what ? 1 : 0;
    return n;
  }
  void settle(int call, Outcome outcome) { held_.settle(call, std::move(outcome)); }

  QCoro::Task<QList<TaskInfo>> listTasks() override {
    const Outcome outcome = co_await next(QStringLiteral("list"), 0);
    co_return outcome.tasks;
  }
  QCoro::Task<void> assign(qint64 taskId) override {
    co_await next(QStringLiteral("assign"), taskId);
  }
  QCoro::Task<void> start(qint64 taskId) override {
    co_await next(QStringLiteral("start"), taskId);
  }
  QCoro::Task<void> complete(qint64 taskId) override {
    co_await next(QStringLiteral("complete"), taskId);
  }

 private:
  QCoro::Task<Outcome> next(QString what, qint64 id) {
    const int index = int(calls.size());
    calls.append({what, id});
    Outcome outcome;
    if (hold) {
      outcome = co_await held_.answer(index);
    } else {
      outcome.tasks = tasks;
      outcome.error = failures.take(what);
    }
    if (outcome.error) std::rethrow_exception(outcome.error);
    co_return outcome;
  }

  HeldAnswers<Outcome> held_;
};

// A task with the given id, number and status wire value (empty: no status).
inline TaskInfo makeTask(qint64 id, const QString& status, const QString& number = {}) {
  TaskInfo t;
  t.id = id;
  t.taskNumber = number.isEmpty() ? QStringLiteral("WT-%1").arg(id) : number;
  if (!status.isEmpty()) t.status = status;
  t.taskType = QStringLiteral("TASK_TYPE_PICK");
  t.warehouseCode = QStringLiteral("WH-SH");
  return t;
}
