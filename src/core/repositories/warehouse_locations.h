#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "api/app/service/v1/warehouse.h"

class ApiClient;

// Every stock location of one warehouse, as the server sends them, in its order: the warehouse
// is asked for by name and the pages are read until one comes back short, so a tenant with
// thousands of locations still offers all of its warehouse's. A server that does not filter by
// warehouse still gives all of them (the caller keeps those of its warehouse). An empty
// warehouse code reads every location. Reading stops after `maxPages`, and when a page brings
// nothing new (a server that ignores the page number). Failures of a call are thrown as they
// come.
namespace warehouse_locations {

inline constexpr int kPageSize = 500;
inline constexpr int kMaxPages = 200;

// The query that narrows the list to one warehouse: {"warehouseCode":"<code>"}; empty for none.
QString query(const QString& warehouseCode);

QCoro::Task<QList<InventoryServiceV1StockLocation>> readAll(ApiClient& api, QString warehouseCode,
                                                            int maxPages = kMaxPages);

}  // namespace warehouse_locations
