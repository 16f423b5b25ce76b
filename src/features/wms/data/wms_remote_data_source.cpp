/*
 * Sends the workbench's warehouse, stock, lot and picking calls through the API client and turns a
 * warehouse code into its receiving location id. Each lookup's answer is cached in locations_,
 * including "none". findInventory and submitInternalTransfer both depend on resolveLocationId.
 * Both postings go through post, which runs create, confirm and validate in that order, skips the
 * steps that progress already records, and awaits stepDone after each step before sending the
 * next. After each await a CoGuard on lifetime_ is tested; when it fails, the code throws
 * ApiException::closed() or skips the cache write instead of touching this object.
 */
#include "features/wms/data/wms_remote_data_source.h"

#include <QJsonValue>

#include "api/app/service/v1/api_client.h"
#include "api/json_writer.h"
#include "core/transport/http/api_exception.h"

WmsRemoteDataSource::WmsRemoteDataSource(ApiClient& api) : api_(api) {}

QCoro::Task<InventoryServiceV1ListWarehouseResponse> WmsRemoteDataSource::listWarehouses() {
  PaginationPagingRequest request;
  request.noPaging = true;
  co_return co_await api_.warehouseService().list(request);
}

QList<WarehouseInfo> WmsRemoteDataSource::toWarehouseInfos(
    const InventoryServiceV1ListWarehouseResponse& reply) {
  QList<WarehouseInfo> out;
  for (const InventoryServiceV1Warehouse& w :
       reply.items.value_or(QList<InventoryServiceV1Warehouse>())) {
    const QString code = w.code.value_or(QString());
    if (code.isEmpty()) continue;
    const QString name = w.name.value_or(QString());
    // A warehouse with code "A1" and an empty name becomes WarehouseInfo{"A1", "A1"}.
    out << WarehouseInfo{code, name.isEmpty() ? code : name};
  }
  return out;
}

QCoro::Task<std::optional<qint64>> WmsRemoteDataSource::resolveLocationId(QString warehouseCode) {
  const auto cached = locations_.constFind(warehouseCode);
  // A hit returns at once, even a cached nullopt, so an unknown warehouse is not listed again
  // until forgetLocation or forgetLocations drops it.
  if (cached != locations_.constEnd()) co_return *cached;
  const CoGuard guard(lifetime_);
  const InventoryServiceV1ListWarehouseResponse reply = co_await listWarehouses();
  std::optional<qint64> found;
  for (const InventoryServiceV1Warehouse& w :
       reply.items.value_or(QList<InventoryServiceV1Warehouse>())) {
    // An absent optional code never equals the QString. The first match wins, and a match without
    // a receivingLocationId still yields nullopt.
    if (w.code == warehouseCode) {
      found = w.receivingLocationId;
      break;
    }
  }
  // The cache is written only while the guard holds, because the source may have been destroyed
  // during the listing.
  if (guard) locations_.insert(warehouseCode, found);
  co_return found;
}

QString WmsRemoteDataSource::inventoryQuery(qint64 locationId, const QString& sku) {
  JsonWriter writer;
  writer.beginObject();
  writer.key(QLatin1String("locationId"));
  writer.number(locationId);
  writer.key(QLatin1String("productCode"));
  writer.string(sku);
  writer.endObject();
  return QString::fromUtf8(writer.take());
}

QString WmsRemoteDataSource::lotQuery(const QString& sku) {
  JsonWriter writer;
  writer.beginObject();
  writer.key(QLatin1String("skuCode"));
  writer.string(sku);
  writer.endObject();
  return QString::fromUtf8(writer.take());
}

QCoro::Task<std::optional<InventoryServiceV1StockQuant>> WmsRemoteDataSource::findInventory(
    QString warehouseCode, QString sku) {
  const CoGuard guard(lifetime_);
  const std::optional<qint64> location = co_await resolveLocationId(warehouseCode);
  // The guard is checked before using api_ again, since the object may be gone after the lookup.
  if (!guard) throw ApiException::closed();
  // An unknown location ends the lookup with no stock call sent.
  if (!location) co_return std::nullopt;
  PaginationPagingRequest request;
  request.noPaging = true;
  request.query = inventoryQuery(*location, sku);
  const InventoryServiceV1ListStockQuantResponse reply =
      co_await api_.stockQuantService().list(request);
  // The server's filter is not trusted: stock of another location or a code that differs only
  // in case is never taken for this SKU's.
  for (const InventoryServiceV1StockQuant& quant :
       reply.items.value_or(QList<InventoryServiceV1StockQuant>()))
    if (quant.locationId == *location && quant.productCode == sku) co_return quant;
  co_return std::nullopt;
}

QCoro::Task<InventoryServiceV1ListStockLotResponse> WmsRemoteDataSource::listLots(QString sku) {
  PaginationPagingRequest request;
  // Lots and pickings ask for one page of fixed size instead of noPaging.
  request.pageSize = kLotPageSize;
  request.query = lotQuery(sku);
  co_return co_await api_.stockLotService().list(request);
}

QCoro::Task<InventoryServiceV1ListStockPickingResponse> WmsRemoteDataSource::listPickings() {
  PaginationPagingRequest request;
  request.pageSize = kPickingPageSize;
  co_return co_await api_.stockPickingService().list(request);
}

QCoro::Task<void> WmsRemoteDataSource::freezeQuant(qint64 quantId) {
  InventoryServiceV1FreezeQuantRequest request;
  request.id = quantId;
  co_await api_.stockQuantService().freeze(request);
}

QCoro::Task<void> WmsRemoteDataSource::unfreezeQuant(qint64 quantId) {
  InventoryServiceV1UnfreezeQuantRequest request;
  request.id = quantId;
  co_await api_.stockQuantService().unfreeze(request);
}

std::optional<qint64> WmsRemoteDataSource::createdId(const QJsonObject& reply) {
  const QJsonValue id = reply.value(QLatin1String("id"));
  if (id.isDouble()) {
    // toInteger returns its default when the number is not whole. So 42 gives 42 both times and is
    // returned, while 4.5 gives 0 and 1 and yields nullopt.
    const qint64 whole = id.toInteger(0);
    if (whole == id.toInteger(1)) return whole;
    return std::nullopt;
  }
  if (!id.isString()) return std::nullopt;
  bool ok = false;
  // Decimal text is accepted after trimming: " 17 " gives 17, and "17a" gives nullopt.
  const qint64 parsed = id.toString().trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return parsed;
}

QString WmsRemoteDataSource::stepKey(const QString& key, const char* step) {
  // With an empty key every step is sent with an empty key. Otherwise "k1" and "create" give
  // "k1:create".
  if (key.isEmpty()) return {};
  return key + QLatin1Char(':') + QLatin1String(step);
}

QCoro::Task<void> WmsRemoteDataSource::post(InventoryServiceV1StockPicking picking, QString key,
                                            std::shared_ptr<PostingProgress> progress,
                                            StepDone stepDone) {
  using Step = PostingProgress::Step;
  const CoGuard guard(lifetime_);
  // Only a posting that has made no picking yet sends the create.
  if (progress->reached == Step::none) {
    InventoryServiceV1CreateStockPickingRequest create;
    create.data = std::move(picking);
    const CallOptions options{stepKey(key, "create")};
    const QJsonObject reply = co_await api_.stockPickingService().create(create, options);
    const std::optional<qint64> id = createdId(reply);
    // Progress is still none here, so a retry would create again under the same create key.
    if (!id) throw std::logic_error("created picking missing id");
    *progress = PostingProgress{Step::created, *id};
    // The stored step is awaited before the next call, so the record holds the picking id before
    // the confirm can go out.
    if (stepDone) {
      QCoro::Task<void> stored = stepDone(*progress);
      co_await std::move(stored);
    }
    if (!guard) throw ApiException::closed();
  }
  if (progress->reached == Step::created) {
    InventoryServiceV1ConfirmStockPickingRequest confirm;
    confirm.id = progress->pickingId;
    const CallOptions options{stepKey(key, "confirm")};
    co_await api_.stockPickingService().confirm(confirm, options);
    // Progress moves on only after the confirm returns. A failed confirm leaves it at created, and
    // a retry confirms the same picking again.
    progress->reached = Step::confirmed;
    if (stepDone) {
      QCoro::Task<void> stored = stepDone(*progress);
      co_await std::move(stored);
    }
    if (!guard) throw ApiException::closed();
  }
  // Validate is always sent last, whatever progress says. Progress is never advanced past
  // confirmed, and stepDone is not told of it.
  InventoryServiceV1ValidateStockPickingRequest validate;
  validate.id = progress->pickingId;
  const CallOptions options{stepKey(key, "validate")};
  co_await api_.stockPickingService().validate(validate, options);
}

QCoro::Task<void> WmsRemoteDataSource::submitStocktake(StocktakeDraft draft, QString key,
                                                       std::shared_ptr<PostingProgress> progress,
                                                       StepDone stepDone) {
  InventoryServiceV1StockMove move;
  move.productCode = draft.productCode;
  move.plannedQuantity = draft.diff;
  InventoryServiceV1StockPicking picking;
  picking.fromWarehouseCode = draft.warehouseCode;
  picking.pickingType = InventoryServiceV1StockPicking_PickingType::inventoryAdjustment;
  picking.moves = QList<InventoryServiceV1StockMove>{move};
  // A stocktake resolves no location: it is one inventoryAdjustment move of diff from the draft's
  // warehouse.
  co_await post(std::move(picking), std::move(key), std::move(progress), std::move(stepDone));
}

QCoro::Task<void> WmsRemoteDataSource::submitInternalTransfer(
    InternalTransferDraft draft, QString key, std::shared_ptr<PostingProgress> progress,
    StepDone stepDone) {
  InventoryServiceV1StockPicking picking;
  // A posting that already made its picking needs no locations any more.
  if (progress->reached == PostingProgress::Step::none) {
    // Both warehouses are looked up before either result is checked. A missing one throws before
    // any posting call is sent.
    const CoGuard guard(lifetime_);
    const std::optional<qint64> source = co_await resolveLocationId(draft.fromWarehouseCode);
    if (!guard) throw ApiException::closed();
    const std::optional<qint64> destination = co_await resolveLocationId(draft.toWarehouseCode);
    if (!guard) throw ApiException::closed();
    if (!source) throw UnresolvedLocationError(draft.fromWarehouseCode);
    if (!destination) throw UnresolvedLocationError(draft.toWarehouseCode);
    InventoryServiceV1StockMove move;
    move.sourceLocationId = *source;
    move.destinationLocationId = *destination;
    move.productCode = draft.productCode;
    move.plannedQuantity = draft.plannedQuantity;
    picking.pickingType = InventoryServiceV1StockPicking_PickingType::internal;
    picking.moves = QList<InventoryServiceV1StockMove>{move};
  }
  // Once progress is past none, the picking stays default-constructed; post never sends it because
  // the create step is skipped.
  co_await post(std::move(picking), std::move(key), std::move(progress), std::move(stepDone));
}
