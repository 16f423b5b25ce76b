#pragma once

#include <QHash>
#include <QJsonObject>
#include <exception>
#include <memory>

#include "core/async/co_guard.h"
#include "features/cyclecount/domain/cycle_count_repository.h"

class ApiClient;
class OutboxService;
class ServiceRegistry;

// Count plans and tasks through the cycle-count service. Reads go to the server every time.
// Each count is a record of its own in the offline queue: one that cannot get through is
// queued, and while a count of a task waits there, a newer count of the same task is queued
// behind it instead of being sent, so that the counts reach the server in the order they were
// made and the newest stands. Such a count asks the outbox to drain at once. A queued count
// names its task ("number": its SKU and location) when a read of this repository has shown it,
// so that a warning about its replay says which count it was.
class CycleCountRepositoryImpl final : public CycleCountRepository {
 public:
  static const QString kSubmit;  // "cc.submit"

  CycleCountRepositoryImpl(ApiClient& api, OutboxService& outbox) : api_(api), outbox_(outbox) {}

  QCoro::Task<QList<CountPlanInfo>> listPlans() override;
  QCoro::Task<QList<CountTaskInfo>> listTasks(qint64 planId,
                                              std::optional<QString> status) override;
  QCoro::Task<void> submitCount(qint64 taskId, qint64 countedQty, QString remark,
                                ReplayKey key = {}) override;

  // The queued form of a count: "taskId" and "countedQty" as JSON integers, "remark" only when
  // there is one.
  static QJsonObject payload(qint64 taskId, qint64 countedQty, const QString& remark);

 private:
  QCoro::Task<void> send(qint64 taskId, qint64 countedQty, QString remark, QString key);
  // Whether a count of the task waits in the signed-in user's queue.
  QCoro::Task<bool> countWaits(qint64 taskId);

  ApiClient& api_;
  OutboxService& outbox_;
  // "SKU @ location" by task id, from the tasks read.
  QHash<qint64, QString> taskNames_;
  // A call answered after the repository went touches nothing of it.
  CoLifetime lifetime_;
};

// Registers the replay handler of "cc.submit".
void registerCycleCountOutboxHandler(OutboxService& outbox, CycleCountRepository& repository);

std::unique_ptr<CycleCountRepository> createCycleCountRepositoryImpl(ServiceRegistry& registry);
