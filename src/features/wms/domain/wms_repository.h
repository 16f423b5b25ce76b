#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>
#include <optional>

#include "core/outbox/replay_key.h"
#include "features/wms/domain/wms_models.h"

// The inventory workbench's server side: warehouses, the stock of a SKU at a warehouse's
// receiving location, its lots, recent pickings, freezing, stocktakes and transfers. Every
// failure of a server call is a WmsFailure. A stocktake or transfer that cannot get through is
// stored in the offline queue (WmsQueuedOfflineFailure); reads and freezing never are.
class WmsRepository {
 public:
  using ReplayKey = outbox_staging::ReplayKey;

  virtual ~WmsRepository() = default;

  virtual QCoro::Task<QList<WarehouseInfo>> listWarehouses() = 0;
  // The stock of the SKU at the warehouse's receiving location; none when there is no such
  // location or no stock whose code is exactly the SKU.
  virtual QCoro::Task<std::optional<InventoryInfo>> findInventory(QString warehouseCode,
                                                                  QString sku) = 0;
  virtual QCoro::Task<QList<LotInfo>> fetchLots(QString sku) = 0;
  virtual QCoro::Task<QList<PickingRecord>> listPickings() = 0;
  virtual QCoro::Task<void> freezeQuant(qint64 quantId) = 0;
  virtual QCoro::Task<void> unfreezeQuant(qint64 quantId) = 0;
  // Posts the stocktake as an adjustment picking (create, confirm, validate). With a key: a
  // replay from the queue, going on from `resume`, which never stores it again.
  virtual QCoro::Task<void> submitStocktake(StocktakeDraft draft, ReplayKey key = {},
                                            PostingProgress resume = {}) = 0;
  // Posts the transfer as an internal picking between the two receiving locations.
  virtual QCoro::Task<void> submitInternalTransfer(InternalTransferDraft draft, ReplayKey key = {},
                                                   PostingProgress resume = {}) = 0;
  // Forgets the receiving locations looked up so far (the workbench's reload), so a warehouse
  // configured on the server since then is read again.
  virtual void forgetReceivingLocations() = 0;
};
