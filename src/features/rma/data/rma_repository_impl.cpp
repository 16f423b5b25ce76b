/*
 * Implements the returns repository as short coroutines over ApiClient: each builds a request,
 * awaits the service, and converts the reply through rma_dto. Nothing is cached, so every call
 * reaches the server. Receive and settle turn each draft into one wire line, in order, and pass
 * the caller's idempotency key in CallOptions rather than in the request.
 */
#include "features/rma/data/rma_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/rma.h"
#include "api/app/service/v1/warehouse.h"
#include "api/client_transport.h"
#include "core/registry/service_registry.h"
#include "core/repositories/warehouse_locations.h"
#include "features/rma/data/rma_dto.h"

RmaRepositoryImpl::RmaRepositoryImpl(ApiClient& api) : api_(api) {}

QCoro::Task<QList<RmaInfo>> RmaRepositoryImpl::listRmas() {
  // Only the first page of kPageSize items is requested, so returns beyond it are not listed.
  PaginationPagingRequest paging;
  paging.page = 1;
  paging.pageSize = kPageSize;
  const RmaServiceV1ListRmaResponse reply = co_await api_.rmaService().list(paging);
  QList<RmaInfo> rmas;
  // A reply without items gives an empty list.
  for (const RmaServiceV1Rma& dto : reply.items.value_or(QList<RmaServiceV1Rma>()))
    rmas.append(rma_dto::fromDto(dto));
  co_return rmas;
}

QCoro::Task<RmaInfo> RmaRepositoryImpl::getById(qint64 id) {
  RmaServiceV1GetRmaRequest request;
  request.id = id;
  // fromDto fills absent fields with defaults, so a sparse reply still yields an RmaInfo, for
  // example with id 0 when the id is missing.
  const RmaServiceV1Rma reply = co_await api_.rmaService().get(request);
  co_return rma_dto::fromDto(reply);
}

QCoro::Task<RmaInfo> RmaRepositoryImpl::getByNumber(QString number) {
  RmaServiceV1GetRmaByNumberRequest request;
  request.number = number;
  const RmaServiceV1Rma reply = co_await api_.rmaService().getByNumber(request);
  co_return rma_dto::fromDto(reply);
}

QCoro::Task<QList<RmaLocationInfo>> RmaRepositoryImpl::listLocations(QString warehouseCode) {
  // The warehouse code is moved into the shared location reader; deleted locations are kept and
  // carry fromDto's deleted flag.
  const QList<InventoryServiceV1StockLocation> all =
      co_await warehouse_locations::readAll(api_, std::move(warehouseCode));
  QList<RmaLocationInfo> locations;
  for (const InventoryServiceV1StockLocation& dto : all) locations.append(rma_dto::fromDto(dto));
  co_return locations;
}

QCoro::Task<qint64> RmaRepositoryImpl::receive(qint64 rmaId, QList<RmaReceiveLineDraft> lines,
                                               QString idempotencyKey) {
  QList<RmaServiceV1ReceiveRmaLine> wireLines;
  // Each draft becomes one wire line, in the drafts' order, with its QC status converted by toDto.
  for (const RmaReceiveLineDraft& draft : lines) {
    RmaServiceV1ReceiveRmaLine line;
    line.qcStatus = rma_dto::toDto(draft.qcStatus);
    line.quantity = draft.quantity;
    line.rmaLineId = draft.rmaLineId;
    wireLines.append(line);
  }
  RmaServiceV1ReceiveRmaRequest request;
  request.rmaId = rmaId;
  request.lines = wireLines;
  // The idempotency key travels in the call options, not in the request body.
  const CallOptions options{std::move(idempotencyKey)};
  const RmaServiceV1ReceiveRmaResponse reply = co_await api_.rmaService().receive(request, options);
  // An absent pickingId reads as 0.
  co_return reply.pickingId.value_or(0);
}

QCoro::Task<QList<qint64>> RmaRepositoryImpl::settle(qint64 rmaId, QList<RmaSettleLineDraft> lines,
                                                     QString idempotencyKey) {
  QList<RmaServiceV1SettleRmaLine> wireLines;
  for (const RmaSettleLineDraft& draft : lines) {
    RmaServiceV1SettleRmaLine line;
    // The disposition goes through toDto, where restock is also the fallback for an unlisted
    // value.
    line.disposition = rma_dto::toDto(draft.disposition);
    line.quantity = draft.quantity;
    line.rmaLineId = draft.rmaLineId;
    // Only a line that names a location sends the key at all.
    line.targetLocationId = draft.targetLocationId;
    wireLines.append(line);
  }
  RmaServiceV1SettleRmaRequest request;
  request.rmaId = rmaId;
  request.lines = wireLines;
  const CallOptions options{std::move(idempotencyKey)};
  const RmaServiceV1SettleRmaResponse reply =
      co_await api_.rmaService().settleDisposition(request, options);
  // An absent pickingIds list reads as empty.
  co_return reply.pickingIds.value_or(QList<qint64>());
}

std::unique_ptr<RmaRepository> createRmaRepositoryImpl(ServiceRegistry& registry) {
  // The repository holds a reference to the registry's ApiClient, so that client must outlive it.
  return std::make_unique<RmaRepositoryImpl>(registry.get<ApiClient>());
}
