#pragma once

#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "api/app/service/v1/stock_picking.h"
#include "api/app/service/v1/stock_quant.h"
#include "api/app/service/v1/warehouse.h"
#include "core/async/co_guard.h"
#include "features/wms/domain/wms_models.h"

class ApiClient;

// A transfer named a warehouse whose receiving location is not known (not listed, or none
// configured): no picking can be built, and nothing was sent.
class UnresolvedLocationError : public std::runtime_error {
 public:
  explicit UnresolvedLocationError(const QString& warehouseCode)
      : std::runtime_error("no receiving location for warehouse " + warehouseCode.toStdString()) {}
};

// The workbench's calls to the warehouse server, returning wire messages; errors pass unchanged.
// The server addresses stock by location and the workbench by warehouse, so it maps a warehouse
// to its receiving location and keeps the answers (also "none") until told to forget them.
class WmsRemoteDataSource {
 public:
  static constexpr int kLotPageSize = 50;
  static constexpr int kPickingPageSize = 20;

  explicit WmsRemoteDataSource(ApiClient& api);

  QCoro::Task<InventoryServiceV1ListWarehouseResponse> listWarehouses();
  // The listed warehouses that have a code, named by their code when they have no name.
  static QList<WarehouseInfo> toWarehouseInfos(
      const InventoryServiceV1ListWarehouseResponse& reply);

  QCoro::Task<std::optional<qint64>> resolveLocationId(QString warehouseCode);
  // Drops what is known of one warehouse's location, or of all.
  void forgetLocation(const QString& warehouseCode) { locations_.remove(warehouseCode); }
  void forgetLocations() { locations_.clear(); }

  QCoro::Task<std::optional<InventoryServiceV1StockQuant>> findInventory(QString warehouseCode,
                                                                         QString sku);
  QCoro::Task<InventoryServiceV1ListStockLotResponse> listLots(QString sku);
  QCoro::Task<InventoryServiceV1ListStockPickingResponse> listPickings();
  QCoro::Task<void> freezeQuant(qint64 quantId);
  QCoro::Task<void> unfreezeQuant(qint64 quantId);

  // The postings: create the picking, confirm it, validate it. Each step is sent with its own
  // key derived from `key` (":create", ":confirm", ":validate"), so a server that honours keys
  // applies a repeated step once. `progress` starts where an earlier attempt stopped and is
  // moved on as each step is done, so a caller sees how far a failed posting came; `stepDone`
  // is told each time it moved (the picking made, then confirmed), and the next step is sent once
  // what it answers completed (the step stored).
  using StepDone = std::function<QCoro::Task<void>(const PostingProgress&)>;
  QCoro::Task<void> submitStocktake(StocktakeDraft draft, QString key,
                                    std::shared_ptr<PostingProgress> progress,
                                    StepDone stepDone = {});
  QCoro::Task<void> submitInternalTransfer(InternalTransferDraft draft, QString key,
                                           std::shared_ptr<PostingProgress> progress,
                                           StepDone stepDone = {});

  // The query texts, written with the JSON writer.
  static QString inventoryQuery(qint64 locationId, const QString& sku);
  static QString lotQuery(const QString& sku);
  // The created picking's id: a JSON integer, or decimal text; none otherwise.
  static std::optional<qint64> createdId(const QJsonObject& reply);
  static QString stepKey(const QString& key, const char* step);

 private:
  QCoro::Task<void> post(InventoryServiceV1StockPicking picking, QString key,
                         std::shared_ptr<PostingProgress> progress, StepDone stepDone);

  ApiClient& api_;
  QHash<QString, std::optional<qint64>> locations_;
  // A step answered after the source went (with its repository) goes no further.
  CoLifetime lifetime_;
};
