/*
 * Implements DashboardRepository with one API call per method, through the stock-quant or the
 * location service, and converts each generated reply into the dashboard's domain models. Every
 * call is awaited through `mapped`, so a failed server call leaves as a DashboardFailure before
 * any conversion. Every absent reply field falls back to zero, an empty string or an empty list.
 * The methods share only the ApiClient reference and need no call order.
 */
#include "features/dashboard/data/dashboard_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/stock_quant.h"
#include "api/app/service/v1/warehouse.h"
#include "core/errors/failure_mapping.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "core/utilities/saturating_sum.h"
#include "features/dashboard/domain/dashboard_failure.h"

namespace {

// Awaits a call and turns a failed server call into its dashboard failure; a reply that cannot
// be read passes through.
constexpr ServerFailures<DashboardUnauthorizedFailure, DashboardInvalidInputFailure,
                         DashboardNetworkFailure, DashboardUnknownFailure>
    mapped;

// The bucket a row without one belongs to: the oldest.
constexpr int kOldestBucket = 180;

}  // namespace

// The limit is passed on unchanged, so nullopt leaves the count to the server; a low-stock row
// without a location id is given location 0.
QCoro::Task<InventoryOverviewInfo> DashboardRepositoryImpl::fetchOverview(
    std::optional<int> lowStockLimit) {
  InventoryServiceV1GetStockQuantOverviewRequest request;
  request.lowStockLimit = lowStockLimit;
  const InventoryServiceV1StockQuantOverview reply =
      co_await mapped(api_.stockQuantService().getOverview(std::move(request)));
  InventoryOverviewInfo info;
  info.warehouseCount = reply.warehouseCount.value_or(0);
  info.skuCount = reply.skuCount.value_or(0);
  info.totalQuantity = reply.totalQuantity.value_or(0);
  info.movementCount = reply.movementCount.value_or(0);
  for (const InventoryServiceV1StockQuant& quant :
       reply.lowStockItems.value_or(QList<InventoryServiceV1StockQuant>()))
    info.lowStockItems.append({quant.locationId.value_or(0), quant.productCode.value_or(QString()),
                               quant.quantity.value_or(0)});
  co_return info;
}

QCoro::Task<LocationNames> DashboardRepositoryImpl::locationNameMap() {
  PaginationPagingRequest paging;
  // Asks only for the first page of kLocationPageSize (500) locations.
  paging.pageSize = kLocationPageSize;
  const InventoryServiceV1ListLocationResponse reply =
      co_await mapped(api_.locationService().list(std::move(paging)));
  LocationNames names;
  for (const InventoryServiceV1StockLocation& location :
       reply.items.value_or(QList<InventoryServiceV1StockLocation>())) {
    // A location without an id, without a name, or with an empty name is skipped. A repeated id
    // keeps its first position but takes the later name.
    if (!location.id || !location.name || location.name->isEmpty()) continue;
    names[*location.id] = *location.name;
  }
  co_return names;
}

QCoro::Task<StockAging> DashboardRepositoryImpl::stockAging() {
  const InventoryServiceV1StockAgingResponse reply =
      co_await mapped(api_.stockQuantService().getStockAging({}));
  StockAging aging;
  for (const InventoryServiceV1StockAgingRow& row :
       reply.rows.value_or(QList<InventoryServiceV1StockAgingRow>())) {
    // Rows that share a bucket are summed with saturatingAdd, so a total past the qint64 range
    // does not wrap, and buckets keep the order they first appeared in. Rows (30, 5), (none, 2),
    // (30, 4) give 30 → 9, then 180 → 2.
    qint64& bucket = aging[row.bucketDays.value_or(kOldestBucket)];
    bucket = saturatingAdd(bucket, row.quantity.value_or(0));
  }
  co_return aging;
}

QCoro::Task<QList<MovementPoint>> DashboardRepositoryImpl::movementTrend() {
  const InventoryServiceV1MovementTrendResponse reply =
      co_await mapped(api_.stockQuantService().getMovementTrend({}));
  QList<MovementPoint> points;
  for (const InventoryServiceV1MovementTrendPoint& point :
       reply.points.value_or(QList<InventoryServiceV1MovementTrendPoint>()))
    points.append({point.date.value_or(QString()), point.count.value_or(0)});
  co_return points;
}

// The repository keeps a reference to the registry's ApiClient, so that client must outlive it.
std::unique_ptr<DashboardRepository> createDashboardRepositoryImpl(ServiceRegistry& registry) {
  return std::make_unique<DashboardRepositoryImpl>(registry.get<ApiClient>());
}
