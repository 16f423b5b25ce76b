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

// The locations that goods of a document of `warehouseCode` may go to: a real id (above 0), not
// deleted, of that warehouse (any warehouse when the document names none), in the server's
// order. `Location` is a feature's location record with `id`, `deleted` and `warehouseCode`.
template <class Location>
QList<Location> offered(const QList<Location>& all, const QString& warehouseCode) {
  QList<Location> out;
  for (const Location& location : all) {
    if (location.id <= 0 || location.deleted) continue;
    if (!warehouseCode.isEmpty() && location.warehouseCode != warehouseCode) continue;
    out << location;
  }
  return out;
}

}  // namespace warehouse_locations
