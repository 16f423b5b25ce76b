/*
 * Maps the consumable service's client onto the repository: list asks for one page and turns each
 * record into a ConsumableInfo through fromDto, and adjust builds the request from its arguments.
 * Client exceptions pass through both unchanged.
 */
#include "features/consumable/data/consumable_repository_impl.h"

#include "api/app/service/v1/api_client.h"
#include "api/app/service/v1/consumable.h"
#include "core/registry/service_registry.h"

namespace {
// One page is all the screens ever show.
constexpr qint32 kPageSize = 100;
}  // namespace

ConsumableRepositoryImpl::ConsumableRepositoryImpl(ConsumableServiceClient& client)
    : client_(client) {}

// Each field left out of the record falls back to a default: id, quantity and safety stock 0,
// texts empty, enable true.
ConsumableInfo ConsumableRepositoryImpl::fromDto(const ConsumableServiceV1Consumable& dto) {
  ConsumableInfo info;
  info.id = dto.id.value_or(0);
  info.code = dto.code.value_or(QString());
  info.name = dto.name.value_or(QString());
  info.warehouseCode = dto.warehouseCode.value_or(QString());
  info.unit = dto.unit.value_or(QString());
  info.quantity = dto.quantity.value_or(0);
  info.safetyStock = dto.safetyStock.value_or(0);
  info.enable = dto.enable.value_or(true);
  return info;
}

QCoro::Task<QList<ConsumableInfo>> ConsumableRepositoryImpl::list() {
  PaginationPagingRequest paging;
  // Pages are counted from 1, and only the first is ever requested, so a 101st consumable is not
  // returned.
  paging.page = 1;
  paging.pageSize = kPageSize;
  const ConsumableServiceV1ListConsumableResponse reply = co_await client_.list(paging);
  QList<ConsumableInfo> items;
  // A reply without items yields an empty list rather than an error.
  for (const ConsumableServiceV1Consumable& dto :
       reply.items.value_or(QList<ConsumableServiceV1Consumable>()))
    items << fromDto(dto);
  co_return items;
}

QCoro::Task<void> ConsumableRepositoryImpl::adjust(qint64 id, qint64 delta, QString reason,
                                                   std::optional<QString> referenceNo) {
  ConsumableServiceV1AdjustConsumableRequest request;
  request.id = id;
  request.delta = delta;
  request.reason = reason;
  // A blank reference is no reference: the key is left out rather than sent empty.
  if (referenceNo && !referenceNo->trimmed().isEmpty()) request.referenceNo = referenceNo;
  co_await client_.adjust(request);
}

std::unique_ptr<ConsumableRepository> createConsumableRepositoryImpl(ServiceRegistry& registry) {
  return std::make_unique<ConsumableRepositoryImpl>(registry.get<ApiClient>().consumableService());
}
