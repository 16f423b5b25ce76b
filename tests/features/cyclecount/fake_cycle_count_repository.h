#pragma once

#include <qcoro/qcorosignal.h>
#include <QHash>
#include <QStringList>
#include <exception>
#include <memory>

#include "features/cyclecount/domain/cycle_count_repository.h"
#include "support/async/held_answers.h"

// A cycle-count repository in memory: plans and tasks as set, failures to throw by call, and
// task readings of chosen plans held until the test lets them go. A count moves the task to
// COUNTED and raises its plan's counted number, as the server does.
class FakeCycleCountRepository : public CycleCountRepository {
 public:
  QList<CountPlanInfo> plans;
  QList<CountTaskInfo> tasks;
  std::exception_ptr plansFailure;
  std::exception_ptr tasksFailure;
  std::exception_ptr submitFailure;
  // When set, counts wait until it opens.
  std::shared_ptr<AnswerGate> submitGate;
  // Plans whose task readings wait until `release(planId)`.
  QHash<qint64, std::shared_ptr<AnswerGate>> held;
  // "plans", "tasks <planId> <status or *>", "submit <taskId> <qty> <remark>".
  QStringList calls;

  void hold(qint64 planId) { held.insert(planId, std::make_shared<AnswerGate>()); }
  void release(qint64 planId) {
    if (auto gate = held.take(planId)) gate->open();
  }

  QCoro::Task<QList<CountPlanInfo>> listPlans() override {
    calls << QStringLiteral("plans");
    if (plansFailure) std::rethrow_exception(plansFailure);
    // A copy: QCoro moves from what co_return names, members included.
    co_return QList<CountPlanInfo>(plans);
  }

  QCoro::Task<QList<CountTaskInfo>> listTasks(qint64 planId,
                                              std::optional<QString> status) override {
    calls << QStringLiteral("tasks %1 %2").arg(planId).arg(status.value_or(QStringLiteral("*")));
    if (const auto gate = held.value(planId)) co_await qCoro(gate.get(), &AnswerGate::opened);
    if (tasksFailure) std::rethrow_exception(tasksFailure);
    QList<CountTaskInfo> out;
    for (const CountTaskInfo& task : tasks)
      if (task.planId == planId && (!status || task.status == *status)) out << task;
    co_return out;
  }

  QCoro::Task<void> submitCount(qint64 taskId, qint64 countedQty, QString remark,
                                ReplayKey) override {
    calls << QStringLiteral("submit %1 %2 %3").arg(taskId).arg(countedQty).arg(remark);
    if (const auto gate = submitGate) co_await qCoro(gate.get(), &AnswerGate::opened);
    if (submitFailure) std::rethrow_exception(submitFailure);
    for (CountTaskInfo& task : tasks) {
      if (task.id != taskId) continue;
      if (task.isPending())
        for (CountPlanInfo& plan : plans)
          if (plan.id == task.planId) ++plan.countedTasks;
      task.status = count_status::kCounted;
      task.countedQty = countedQty;
      task.varianceQty = countedQty - task.expectedQty;
    }
    co_return;
  }
};

inline CountPlanInfo countPlan(qint64 id, const QString& status, int counted = 0, int total = 3) {
  return {id,     QStringLiteral("CC-%1").arg(id), QStringLiteral("Plan %1").arg(id), status, total,
          counted};
}

inline CountTaskInfo countTask(qint64 id, qint64 planId, const QString& sku, qint64 expected = 10,
                               bool blind = false, const QString& status = count_status::kPending) {
  CountTaskInfo task;
  task.id = id;
  task.planId = planId;
  task.locationId = 100 + id;
  task.locationName = QStringLiteral("A-01-%1").arg(id, 2, 10, QLatin1Char('0'));
  task.skuCode = sku;
  task.expectedQty = expected;
  task.blind = blind;
  task.status = status;
  return task;
}
