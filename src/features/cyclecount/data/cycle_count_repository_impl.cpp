#include "features/cyclecount/data/cycle_count_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/cycle_count.h"
#include "core/errors/failure_mapping.h"
#include "core/errors/not_kept_failure.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/staged_call.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/cyclecount/data/count_dto.h"
#include "features/cyclecount/domain/cycle_count_failure.h"

const QString CycleCountRepositoryImpl::kSubmit = QStringLiteral("cc.submit");

namespace {

const QString kTaskId = QStringLiteral("taskId");
const QString kCountedQty = QStringLiteral("countedQty");
const QString kRemark = QStringLiteral("remark");

constexpr ServerFailures<CycleCountUnauthorizedFailure, CycleCountRejectedFailure,
                         CycleCountNetworkFailure, CycleCountUnknownFailure>
    mapped;

// The whole number under `key`; absent when it is missing or not a whole JSON number.
std::optional<qint64> wholeMember(const QJsonObject& payload, const QString& key) {
  const QJsonValue value = payload.value(key);
  if (!value.isDouble()) return std::nullopt;
  const qint64 a = value.toInteger(0);
  const qint64 b = value.toInteger(1);
  if (a != b) return std::nullopt;
  return a;
}

}  // namespace

QJsonObject CycleCountRepositoryImpl::payload(qint64 taskId, qint64 countedQty,
                                              const QString& remark) {
  QJsonObject out;
  out.insert(kTaskId, taskId);
  out.insert(kCountedQty, countedQty);
  if (!remark.isEmpty()) out.insert(kRemark, remark);
  return out;
}

QCoro::Task<QList<CountPlanInfo>> CycleCountRepositoryImpl::listPlans() {
  PaginationPagingRequest request;
  request.pageSize = kPlanPageSize;
  QCoro::Task<CcServiceV1ListCycleCountPlansResponse> call =
      api_.cycleCountService().listPlans(request);
  const CcServiceV1ListCycleCountPlansResponse reply = co_await mapped(std::move(call));
  QList<CountPlanInfo> out;
  for (const CcServiceV1CycleCountPlan& plan :
       reply.items.value_or(QList<CcServiceV1CycleCountPlan>()))
    out << count_dto::fromDto(plan);
  co_return out;
}

QCoro::Task<QList<CountTaskInfo>> CycleCountRepositoryImpl::listTasks(
    qint64 planId, std::optional<QString> status) {
  CcServiceV1ListCycleCountTasksRequest request;
  request.planId = planId;
  request.status = status;
  QCoro::Task<CcServiceV1ListCycleCountTasksResponse> call =
      api_.cycleCountService().listTasks(request);
  const CoGuard guard(lifetime_);
  const CcServiceV1ListCycleCountTasksResponse reply = co_await mapped(std::move(call));
  QList<CountTaskInfo> out;
  for (const CcServiceV1CycleCountTask& dto :
       reply.items.value_or(QList<CcServiceV1CycleCountTask>())) {
    CountTaskInfo task = count_dto::fromDto(dto);
    // A reading that lands after the page, and this repository with it, has gone keeps nothing.
    if (guard && !task.skuCode.isEmpty())
      taskNames_.insert(task.id, task.locationName.isEmpty()
                                     ? task.skuCode
                                     : task.skuCode + QStringLiteral(" @ ") + task.locationName);
    // The server filters too; what it sends beyond the status asked for is not shown.
    if (status && task.status != *status) continue;
    out << task;
  }
  co_return out;
}

QCoro::Task<void> CycleCountRepositoryImpl::send(qint64 taskId, qint64 countedQty, QString remark,
                                                 QString key) {
  CcServiceV1SubmitCycleCountRequest request;
  request.taskId = taskId;
  request.countedQty = countedQty;
  if (!remark.isEmpty()) request.remark = remark;
  QCoro::Task<QJsonObject> call =
      api_.cycleCountService().submitCount(request, CallOptions{std::move(key)});
  co_await mapped(std::move(call));
}

QCoro::Task<bool> CycleCountRepositoryImpl::countWaits(qint64 taskId) {
  co_return co_await outbox_.hasPending(kSubmit, [taskId](const QJsonObject& stored) {
    return wholeMember(stored, kTaskId) == taskId;
  });
}

QCoro::Task<void> CycleCountRepositoryImpl::submitCount(qint64 taskId, qint64 countedQty,
                                                        QString remark, ReplayKey replay) {
  if (replay.isReplay()) {
    co_await send(taskId, countedQty, remark, replay.value);
    co_return;
  }
  QJsonObject stored = payload(taskId, countedQty, remark);
  if (const QString name = taskNames_.value(taskId); !name.isEmpty())
    stored.insert(QStringLiteral("number"), name);
  // Sent now, this count could reach the server before the older one waiting in the queue,
  // which the replay would then lay over it. While what waits cannot be read it is neither sent
  // nor kept.
  const CoGuard asking(lifetime_);
  bool waits = false;
  try {
    waits = co_await countWaits(taskId);
  } catch (const OutboxWaitingUnknownError&) {
    throw NotKeptFailure();
  }
  if (!asking) mapped.throwFor(ApiException::closed());
  if (waits) {
    const CoGuard guard(lifetime_);
    bool queued = true;
    try {
      co_await outbox_.enqueue(kSubmit, stored, outbox_.issueKey());
    } catch (const OutboxNoOwnerError&) {
      queued = false;  // signed out meanwhile: the queue is not this user's to add to
    }
    if (queued) {
      if (guard) outbox_.requestDrain();
      throw CycleCountQueuedBehindFailure();
    }
    // What follows sends through the repository, which may have gone while the queue answered.
    if (!guard) mapped.throwFor(ApiException::closed());
  }
  // Every count is its own record: two counts of one task made offline both wait, in order.
  outbox_staging::Operation operation{kSubmit, stored, outbox_staging::Repeat::eachOwn};
  outbox_staging::ReplayKey firstAttempt;
  auto call = [this, taskId, countedQty, remark](QString key) {
    return send(taskId, countedQty, remark, std::move(key));
  };
  co_await outbox_staging::callOrQueue<CycleCountQueuedOfflineFailure,
                                       CycleCountQueuedBehindFailure, CycleCountNetworkFailure>(
      outbox_, std::move(operation), std::move(firstAttempt), std::move(call));
}

void registerCycleCountOutboxHandler(OutboxService& outbox, CycleCountRepository& repository) {
  // A payload that does not name a task and a quantity can never be sent: a rejection, so the
  // outbox drops the record instead of keeping it in front of the others.
  outbox.registerHandler(CycleCountRepositoryImpl::kSubmit,
                         [&repository](QJsonObject payload, QString key) -> QCoro::Task<void> {
                           const auto taskId = wholeMember(payload, kTaskId);
                           const auto counted = wholeMember(payload, kCountedQty);
                           const QJsonValue remark = payload.value(kRemark);
                           if (!taskId || !counted || (!remark.isUndefined() && !remark.isString()))
                             throw CycleCountRejectedFailure();
                           const CycleCountRepository::ReplayKey replay{std::move(key)};
                           const QString remarkText = remark.toString();
                           co_await repository.submitCount(*taskId, *counted, remarkText, replay);
                         });
}

std::unique_ptr<CycleCountRepository> createCycleCountRepositoryImpl(ServiceRegistry& registry) {
  auto repository = std::make_unique<CycleCountRepositoryImpl>(registry.get<ApiClient>(),
                                                               registry.get<OutboxService>());
  registerCycleCountOutboxHandler(registry.get<OutboxService>(), *repository);
  return repository;
}
