#pragma once

#include <QJsonObject>
#include <exception>
#include <functional>
#include <memory>

#include "core/async/co_guard.h"
#include "core/outbox/queue_follower.h"
#include "features/wms/data/wms_remote_data_source.h"
#include "features/wms/domain/wms_repository.h"

class ApiClient;
class OutboxService;
class ServiceRegistry;

// The workbench repository over its remote data source. A stocktake or transfer is recorded in
// the offline queue ("wms.stocktake", "wms.transfer", under the key its calls derive theirs from)
// before its first call, and the record keeps how far the posting came (the picking made,
// confirmed or not), step by step; it goes when the posting ends. A posting that cannot get
// through stays queued, and one that a crash stopped is found there at the next start: its replay
// goes on from the stored step instead of making a second picking, and the key of each step (the
// create's included) keeps the server from doing a step twice.
class WmsRepositoryImpl final : public WmsRepository {
 public:
  static const QString kStocktake;  // "wms.stocktake"
  static const QString kTransfer;   // "wms.transfer"

  WmsRepositoryImpl(std::unique_ptr<WmsRemoteDataSource> source, OutboxService& outbox)
      : source_(std::move(source)), outbox_(outbox) {}

  QCoro::Task<QList<WarehouseInfo>> listWarehouses() override;
  QCoro::Task<std::optional<InventoryInfo>> findInventory(QString warehouseCode,
                                                          QString sku) override;
  QCoro::Task<QList<LotInfo>> fetchLots(QString sku) override;
  QCoro::Task<QList<PickingRecord>> listPickings() override;
  QCoro::Task<void> freezeQuant(qint64 quantId) override;
  QCoro::Task<void> unfreezeQuant(qint64 quantId) override;
  QCoro::Task<void> submitStocktake(StocktakeDraft draft, ReplayKey key = {},
                                    PostingProgress resume = {}) override;
  QCoro::Task<void> submitInternalTransfer(InternalTransferDraft draft, ReplayKey key = {},
                                           PostingProgress resume = {}) override;
  void forgetReceivingLocations() override { source_->forgetLocations(); }

  WmsRemoteDataSource& source() { return *source_; }

  // The stored forms. Members in this order, integers as JSON numbers; a posting that stopped
  // part-way adds "reached" ("created" or "confirmed") and "pickingId".
  static QJsonObject stocktakePayload(const StocktakeDraft& draft, const PostingProgress& progress);
  static QJsonObject transferPayload(const InternalTransferDraft& draft,
                                     const PostingProgress& progress);
  // Read back; a member that is missing or of another type throws WmsInvalidInputFailure (the
  // record can never be sent). A payload without the step members starts from the beginning.
  static StocktakeDraft readStocktake(const QJsonObject& payload);
  // The stocktakes and transfers among what waits in the queue; a payload that cannot be read
  // counts for nothing (the queue drops it at its turn).
  static WmsWaiting readWaiting(const QList<QueuedOperation>& waiting);
  static InternalTransferDraft readTransfer(const QJsonObject& payload);
  static PostingProgress readProgress(const QJsonObject& payload);

 private:
  using Posting = std::function<QCoro::Task<void>(QString key, std::shared_ptr<PostingProgress>,
                                                  WmsRemoteDataSource::StepDone)>;
  using Payload = std::function<QJsonObject(const PostingProgress&)>;
  QCoro::Task<void> postOrQueue(QString kind, Payload payload, ReplayKey replay,
                                PostingProgress resume, Posting posting,
                                std::function<void()> onLocationGone);

  std::unique_ptr<WmsRemoteDataSource> source_;
  OutboxService& outbox_;
  // A call answered after the repository went (the application ended under it) finds it gone
  // and touches nothing of it; a posting leaves its record to the next start.
  CoLifetime lifetime_;
};

// Registers the replay handlers of "wms.transfer" and "wms.stocktake", in that order.
void registerWmsOutboxHandlers(OutboxService& outbox, WmsRepository& repository);

std::unique_ptr<WmsRepository> createWmsRepositoryImpl(ServiceRegistry& registry);
