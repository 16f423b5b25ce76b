/*
 * Builds the JSON filter for one warehouse and reads the location service page by page, adding
 * each page's items to one list. Reading stops at a short page, a page whose ids repeat the last
 * one, the reported total, or `maxPages`.
 */
#include "core/repositories/warehouse_locations.h"

#include "api/app/service/v1/api_client.h"
#include "api/json_writer.h"

namespace warehouse_locations {

QString query(const QString& warehouseCode) {
  const QString code = warehouseCode.trimmed();
  // A blank or whitespace-only code gives an empty query, which readAll then leaves off the
  // request.
  if (code.isEmpty()) return {};
  JsonWriter writer;
  writer.beginObject();
  writer.key(QLatin1String("warehouseCode"));
  writer.string(code);
  writer.endObject();
  return QString::fromUtf8(writer.take());
}

QCoro::Task<QList<InventoryServiceV1StockLocation>> readAll(ApiClient& api, QString warehouseCode,
                                                            int maxPages) {
  const QString filter = query(warehouseCode);
  QList<InventoryServiceV1StockLocation> out;
  QList<qint64> lastIds;
  for (int page = 1; page <= maxPages; ++page) {
    PaginationPagingRequest request;
    request.page = page;
    request.pageSize = kPageSize;
    if (!filter.isEmpty()) request.query = filter;
    const InventoryServiceV1ListLocationResponse reply =
        co_await api.locationService().list(request);
    const QList<InventoryServiceV1StockLocation> items =
        reply.items.value_or(QList<InventoryServiceV1StockLocation>());
    QList<qint64> ids;
    // Items without an id count as 0, so whole pages are compared by their id lists.
    for (const InventoryServiceV1StockLocation& location : items) ids << location.id.value_or(0);
    // The same page again: the server does not page.
    if (page > 1 && ids == lastIds) break;
    lastIds = ids;
    out += items;
    if (items.size() < kPageSize) break;
    // With a total of 1000 and pages of 500, two full pages reach it and no third call goes out.
    if (reply.total && out.size() >= *reply.total) break;
  }
  co_return out;
}

}  // namespace warehouse_locations
