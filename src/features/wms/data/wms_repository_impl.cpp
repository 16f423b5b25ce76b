#include "features/wms/data/wms_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "core/errors/failure_mapping.h"
#include "core/outbox/outbox_service.h"
#include "core/outbox/staged_call.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/wms/data/wms_dto.h"
#include "features/wms/domain/wms_failure.h"

const QString WmsRepositoryImpl::kStocktake = QStringLiteral("wms.stocktake");
const QString WmsRepositoryImpl::kTransfer = QStringLiteral("wms.transfer");

namespace {

const QString kWarehouseCode = QStringLiteral("warehouseCode");
const QString kProductCode = QStringLiteral("productCode");
const QString kDiff = QStringLiteral("diff");
const QString kFrom = QStringLiteral("fromWarehouseCode");
const QString kTo = QStringLiteral("toWarehouseCode");
const QString kPlanned = QStringLiteral("plannedQuantity");
const QString kReached = QStringLiteral("reached");
const QString kPickingId = QStringLiteral("pickingId");
const QString kCreated = QStringLiteral("created");
const QString kConfirmed = QStringLiteral("confirmed");

constexpr ServerFailures<WmsUnauthorizedFailure, WmsInvalidInputFailure, WmsNetworkFailure,
                         WmsUnknownFailure>
    mapped;

QString textMember(const QJsonObject& payload, const QString& key) {
  const QJsonValue value = payload.value(key);
  if (!value.isString()) throw WmsInvalidInputFailure();
  return value.toString();
}

qint64 wholeMember(const QJsonObject& payload, const QString& key) {
  const QJsonValue value = payload.value(key);
  if (!value.isDouble() || value.toInteger(0) != value.toInteger(1)) throw WmsInvalidInputFailure();
  return value.toInteger();
}

void addProgress(QJsonObject& payload, const PostingProgress& progress) {
  if (progress.reached == PostingProgress::Step::none) return;
  payload.insert(kReached,
                 progress.reached == PostingProgress::Step::created ? kCreated : kConfirmed);
  payload.insert(kPickingId, progress.pickingId);
}

}  // namespace

QJsonObject WmsRepositoryImpl::stocktakePayload(const StocktakeDraft& draft,
                                                const PostingProgress& progress) {
  QJsonObject out;
  out.insert(kWarehouseCode, draft.warehouseCode);
  out.insert(kProductCode, draft.productCode);
  out.insert(kDiff, draft.diff);
  addProgress(out, progress);
  return out;
}

QJsonObject WmsRepositoryImpl::transferPayload(const InternalTransferDraft& draft,
                                               const PostingProgress& progress) {
  QJsonObject out;
  out.insert(kFrom, draft.fromWarehouseCode);
  out.insert(kTo, draft.toWarehouseCode);
  out.insert(kProductCode, draft.productCode);
  out.insert(kPlanned, draft.plannedQuantity);
  addProgress(out, progress);
  return out;
}

StocktakeDraft WmsRepositoryImpl::readStocktake(const QJsonObject& payload) {
  return {textMember(payload, kWarehouseCode), textMember(payload, kProductCode),
          wholeMember(payload, kDiff)};
}

InternalTransferDraft WmsRepositoryImpl::readTransfer(const QJsonObject& payload) {
  return {textMember(payload, kFrom), textMember(payload, kTo), textMember(payload, kProductCode),
          wholeMember(payload, kPlanned)};
}

WmsWaiting WmsRepositoryImpl::readWaiting(const QList<QueuedOperation>& waiting) {
  WmsWaiting out;
  for (const QueuedOperation& op : waiting) {
    try {
      if (op.kind == kStocktake)
        out.stocktakes << readStocktake(op.payload);
      else if (op.kind == kTransfer)
        out.transfers << readTransfer(op.payload);
    } catch (...) {
      // Unreadable: dropped at its turn; it changes nothing meanwhile.
    }
  }
  return out;
}

PostingProgress WmsRepositoryImpl::readProgress(const QJsonObject& payload) {
  if (!payload.contains(kReached)) return {};
  const QString reached = textMember(payload, kReached);
  const qint64 id = wholeMember(payload, kPickingId);
  if (id <= 0 || (reached != kCreated && reached != kConfirmed)) throw WmsInvalidInputFailure();
  return {reached == kCreated ? PostingProgress::Step::created : PostingProgress::Step::confirmed,
          id};
}

QCoro::Task<QList<WarehouseInfo>> WmsRepositoryImpl::listWarehouses() {
  QCoro::Task<InventoryServiceV1ListWarehouseResponse> call = source_->listWarehouses();
  const InventoryServiceV1ListWarehouseResponse reply = co_await mapped(std::move(call));
  co_return WmsRemoteDataSource::toWarehouseInfos(reply);
}

QCoro::Task<std::optional<InventoryInfo>> WmsRepositoryImpl::findInventory(QString warehouseCode,
                                                                           QString sku) {
  QCoro::Task<std::optional<InventoryServiceV1StockQuant>> call =
      source_->findInventory(warehouseCode, sku);
  const std::optional<InventoryServiceV1StockQuant> quant = co_await mapped(std::move(call));
  if (!quant) co_return std::nullopt;
  co_return wms_dto::fromDto(*quant);
}

QCoro::Task<QList<LotInfo>> WmsRepositoryImpl::fetchLots(QString sku) {
  QCoro::Task<InventoryServiceV1ListStockLotResponse> call = source_->listLots(sku);
  const InventoryServiceV1ListStockLotResponse reply = co_await mapped(std::move(call));
  QList<LotInfo> out;
  for (const InventoryServiceV1StockLot& lot :
       reply.items.value_or(QList<InventoryServiceV1StockLot>()))
    out << wms_dto::fromDto(lot);
  co_return out;
}

QCoro::Task<QList<PickingRecord>> WmsRepositoryImpl::listPickings() {
  QCoro::Task<InventoryServiceV1ListStockPickingResponse> call = source_->listPickings();
  const InventoryServiceV1ListStockPickingResponse reply = co_await mapped(std::move(call));
  QList<PickingRecord> out;
  for (const InventoryServiceV1StockPicking& picking :
       reply.items.value_or(QList<InventoryServiceV1StockPicking>()))
    out << wms_dto::fromDto(picking);
  co_return out;
}

QCoro::Task<void> WmsRepositoryImpl::freezeQuant(qint64 quantId) {
  QCoro::Task<void> call = source_->freezeQuant(quantId);
  co_await mapped(std::move(call));
}

QCoro::Task<void> WmsRepositoryImpl::unfreezeQuant(qint64 quantId) {
  QCoro::Task<void> call = source_->unfreezeQuant(quantId);
  co_await mapped(std::move(call));
}

QCoro::Task<void> WmsRepositoryImpl::postOrQueue(QString kind, Payload payload, ReplayKey replay,
                                                 PostingProgress resume, Posting posting,
                                                 std::function<void()> onLocationGone) {
  auto progress = std::make_shared<PostingProgress>(resume);
  // A replay is sent under the record's key and never stored again.
  const QString key = replay.isReplay() ? replay.value : outbox_.issueKey();
  // The user's posting is recorded before its first call, as the record its replay resumes
  // from: a run that stops between two steps leaves it to the next drain, not half done. One
  // that could not be recorded (nobody signed in, the queue file not writable) is only sent.
  const CoGuard guard(lifetime_);
  OutboxPosting running(outbox_, guard, key);
  if (!replay.isReplay()) {
    QList<OutboxRecord> records{{kind, payload(*progress)}};
    running = co_await outbox_.beginPosting(std::move(records), key, guard);
  }
  // Each step reached is stored in the record (the posting's own, or the one being replayed).
  WmsRemoteDataSource::StepDone stepDone = [running, payload](const PostingProgress& reached) {
    return running.step(payload(reached));
  };
  std::exception_ptr failure;
  bool unresolved = false;
  // What cannot go on, now or later: its record is ended before the failure is told, so that the
  // page's next look at the queue no longer finds it.
  bool refused = false;
  try {
    QCoro::Task<void> call = posting(key, progress, std::move(stepDone));
    co_await std::move(call);
    co_await running.finish(PostingEnd::done);
    co_return;
  } catch (const UnresolvedLocationError&) {
    unresolved = true;
  } catch (const ApiException&) {
    failure = std::current_exception();
  } catch (...) {
    // A malformed reply, a created picking without id.
    failure = std::current_exception();
    refused = true;
  }
  if (refused) {
    co_await running.finish(PostingEnd::refused);
    std::rethrow_exception(failure);
  }
  // Without both receiving locations there is nothing to post, now or later.
  if (unresolved) {
    co_await running.finish(PostingEnd::refused);
    throw WmsInvalidInputFailure();
  }
  // The application ended under the call: the repository and the queue may be gone, and the
  // record stays for the next start.
  if (!guard || running.interrupted()) mapped.throwFor(failure);
  if (isNotFound(failure) && onLocationGone) onLocationGone();
  try {
    mapped.throwFor(failure);
  } catch (const WmsNetworkFailure&) {
    if (replay.isReplay()) throw;
    failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
    refused = true;
  }
  if (refused) {
    co_await running.finish(PostingEnd::refused);
    std::rethrow_exception(failure);
  }
  if (running.recorded()) {
    // Already stored, as far as it came: the queue finishes it.
    co_await running.finish(PostingEnd::queued);
    throwSavedForLater<WmsQueuedOfflineFailure>(failure);
  }
  // The application ended while a record was changed: the queue may be gone.
  if (!guard) std::rethrow_exception(failure);
  try {
    const QJsonObject stored = payload(*progress);
    co_await outbox_.enqueue(kind, stored, key);
  } catch (const OutboxNoOwnerError&) {
    std::rethrow_exception(failure);
  } catch (const OutboxStoreError&) {
    // Neither sent nor kept: the user must do it again, and is told so.
    throw NotKeptFailure();
  }
  throwSavedForLater<WmsQueuedOfflineFailure>(failure);
}

QCoro::Task<void> WmsRepositoryImpl::submitStocktake(StocktakeDraft draft, ReplayKey key,
                                                     PostingProgress resume) {
  Payload payload = [draft](const PostingProgress& progress) {
    return stocktakePayload(draft, progress);
  };
  Posting posting = [this, draft](QString k, std::shared_ptr<PostingProgress> progress,
                                  WmsRemoteDataSource::StepDone stepDone) {
    return source_->submitStocktake(draft, std::move(k), std::move(progress), std::move(stepDone));
  };
  co_await postOrQueue(kStocktake, std::move(payload), std::move(key), resume, std::move(posting),
                       {});
}

QCoro::Task<void> WmsRepositoryImpl::submitInternalTransfer(InternalTransferDraft draft,
                                                            ReplayKey key, PostingProgress resume) {
  Payload payload = [draft](const PostingProgress& progress) {
    return transferPayload(draft, progress);
  };
  Posting posting = [this, draft](QString k, std::shared_ptr<PostingProgress> progress,
                                  WmsRemoteDataSource::StepDone stepDone) {
    return source_->submitInternalTransfer(draft, std::move(k), std::move(progress),
                                           std::move(stepDone));
  };
  // A location the server no longer knows is looked up again next time.
  std::function<void()> gone = [this, draft] {
    source_->forgetLocation(draft.fromWarehouseCode);
    source_->forgetLocation(draft.toWarehouseCode);
  };
  co_await postOrQueue(kTransfer, std::move(payload), std::move(key), resume, std::move(posting),
                       std::move(gone));
}

void registerWmsOutboxHandlers(OutboxService& outbox, WmsRepository& repository) {
  // A payload that cannot be read can never be sent: WmsInvalidInputFailure is a rejection, so
  // the outbox drops the record instead of keeping it in front of the others.
  outbox.registerHandler(WmsRepositoryImpl::kTransfer,
                         [&repository](QJsonObject payload, QString key) -> QCoro::Task<void> {
                           const InternalTransferDraft draft =
                               WmsRepositoryImpl::readTransfer(payload);
                           const PostingProgress resume = WmsRepositoryImpl::readProgress(payload);
                           const WmsRepository::ReplayKey replay{std::move(key)};
                           co_await repository.submitInternalTransfer(draft, replay, resume);
                         });
  outbox.registerHandler(WmsRepositoryImpl::kStocktake,
                         [&repository](QJsonObject payload, QString key) -> QCoro::Task<void> {
                           const StocktakeDraft draft = WmsRepositoryImpl::readStocktake(payload);
                           const PostingProgress resume = WmsRepositoryImpl::readProgress(payload);
                           const WmsRepository::ReplayKey replay{std::move(key)};
                           co_await repository.submitStocktake(draft, replay, resume);
                         });
}

std::unique_ptr<WmsRepository> createWmsRepositoryImpl(ServiceRegistry& registry) {
  auto repository = std::make_unique<WmsRepositoryImpl>(
      std::make_unique<WmsRemoteDataSource>(registry.get<ApiClient>()),
      registry.get<OutboxService>());
  registerWmsOutboxHandlers(registry.get<OutboxService>(), *repository);
  return repository;
}
