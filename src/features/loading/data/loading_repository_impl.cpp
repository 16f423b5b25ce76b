/*
 * Runs each loading list operation as one call on the loading list service, and picking look-ups
 * by number on the stock picking service, converting replies through loading_dto. Service errors
 * pass out of the coroutines as they are. The repository throws its own ApiException only for an
 * empty create reply or a number that cannot be a path segment. Nothing is cached, so every call
 * goes to the server.
 */
#include "features/loading/data/loading_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/loading.h"
#include "api/app/service/v1/stock_picking.h"
#include "api/path_segment.h"
#include "core/registry/service_registry.h"
#include "core/transport/http/api_exception.h"
#include "features/loading/data/loading_dto.h"

QCoro::Task<QList<LoadingListInfo>> LoadingRepositoryImpl::listLoadingLists(QString status) {
  // Fetches one page of kPageSize records and filters by status here, on the client; an empty
  // status keeps every list on that page.
  PaginationPagingRequest request;
  request.page = 1;
  request.pageSize = kPageSize;
  const LoadingServiceV1ListLoadingListResponse reply =
      co_await api_.loadingListService().list(std::move(request));
  QList<LoadingListInfo> out;
  for (const LoadingServiceV1LoadingList& record :
       reply.items.value_or(QList<LoadingServiceV1LoadingList>())) {
    LoadingListInfo list = loading_dto::fromDto(record);
    if (status.isEmpty() || list.status == status) out << std::move(list);
  }
  co_return out;
}

QCoro::Task<LoadingListInfo> LoadingRepositoryImpl::getLoadingList(qint64 id) {
  LoadingServiceV1GetLoadingListRequest request;
  request.id = id;
  const LoadingServiceV1LoadingList reply =
      co_await api_.loadingListService().get(std::move(request));
  co_return loading_dto::fromDto(reply);
}

QCoro::Task<LoadingListInfo> LoadingRepositoryImpl::createLoadingList(
    QString carrierCode, QString driverName, QString driverPhone, QList<qint64> pickingIds,
    QString remark, QString vehicleNo, QString warehouseCode) {
  LoadingServiceV1CreateLoadingListRequest request;
  request.carrierCode = carrierCode;
  request.driverName = driverName;
  request.driverPhone = driverPhone;
  request.pickingIds = pickingIds;
  request.remark = remark;
  request.vehicleNo = vehicleNo;
  request.warehouseCode = warehouseCode;
  const LoadingServiceV1CreateLoadingListResponse reply =
      co_await api_.loadingListService().create(std::move(request));
  // A reply without its loadingList becomes an unknown-category ApiException instead of a
  // default-built list.
  if (!reply.loadingList)
    throw ApiException(std::nullopt, QStringLiteral("create loading list returned empty"),
                       ApiExceptionCategory::unknown);
  co_return loading_dto::fromDto(*reply.loadingList);
}

QCoro::Task<ScannedPicking> LoadingRepositoryImpl::lookupPicking(QString number) {
  // "." and ".." cannot be sent as a number; no picking is named so.
  if (!wire::isPathSegment(number))
    throw ApiException(404, QStringLiteral("no picking numbered \"%1\"").arg(number),
                       ApiExceptionCategory::business);
  // Reached only for a number accepted as a path segment; a rejected one fails with a business 404
  // before any server call.
  InventoryServiceV1GetStockPickingByNumberRequest request;
  request.number = number;
  const InventoryServiceV1StockPicking reply =
      co_await api_.stockPickingService().getStockPickingByNumber(std::move(request));
  co_return loading_dto::fromDto(reply);
}

// The reply is the list as the server holds it after the add, read through fromDto like a get.
QCoro::Task<LoadingListInfo> LoadingRepositoryImpl::addLines(qint64 id, QList<qint64> pickingIds) {
  LoadingServiceV1AddLoadingListLinesRequest request;
  request.id = id;
  request.pickingIds = pickingIds;
  const LoadingServiceV1LoadingList reply =
      co_await api_.loadingListService().addLines(std::move(request));
  co_return loading_dto::fromDto(reply);
}

// As with addLines, the reply is the whole list after the line's removal.
QCoro::Task<LoadingListInfo> LoadingRepositoryImpl::removeLine(qint64 id, qint64 lineId) {
  LoadingServiceV1RemoveLoadingListLineRequest request;
  request.id = id;
  request.lineId = lineId;
  const LoadingServiceV1LoadingList reply =
      co_await api_.loadingListService().removeLine(std::move(request));
  co_return loading_dto::fromDto(reply);
}

// The call is awaited only for completion or an error; its reply content is dropped.
QCoro::Task<void> LoadingRepositoryImpl::markLoaded(qint64 id) {
  LoadingServiceV1MarkLoadedRequest request;
  request.id = id;
  co_await api_.loadingListService().markLoaded(std::move(request));
}

// The handover target and remark go in one request; no list comes back, so the new handover fields
// show only on a later get.
QCoro::Task<void> LoadingRepositoryImpl::handover(qint64 id, QString handoverTo, QString remark) {
  LoadingServiceV1HandoverRequest request;
  request.handoverTo = handoverTo;
  request.id = id;
  request.remark = remark;
  co_await api_.loadingListService().handover(std::move(request));
}

QCoro::Task<void> LoadingRepositoryImpl::cancel(qint64 id) {
  LoadingServiceV1CancelLoadingListRequest request;
  request.id = id;
  co_await api_.loadingListService().cancel(std::move(request));
}

// The repository keeps a reference to the registry's ApiClient, so that client must outlive it.
std::unique_ptr<LoadingRepository> createLoadingRepositoryImpl(ServiceRegistry& registry) {
  return std::make_unique<LoadingRepositoryImpl>(registry.get<ApiClient>());
}
