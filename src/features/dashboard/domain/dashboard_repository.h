#pragma once

#include <qcoro/qcorotask.h>
#include <optional>

#include "features/dashboard/domain/dashboard_models.h"

// The warehouse statistics of the dashboard (and of every screen that shows the key figures);
// the registry key of the dashboard repository. Every operation is one server call and keeps
// nothing. A failed call throws a DashboardFailure; a reply of the wrong shape passes through
// as the reader's error.
class DashboardRepository {
 public:
  virtual ~DashboardRepository() = default;

  // Without a limit the server decides how many low-stock items come back.
  virtual QCoro::Task<InventoryOverviewInfo> fetchOverview(
      std::optional<int> lowStockLimit = std::nullopt) = 0;
  // The names of the first 500 locations; no further page is asked for.
  virtual QCoro::Task<LocationNames> locationNameMap() = 0;
  // Quantities summed per age bucket; a row without a bucket counts as 180 days and more.
  virtual QCoro::Task<StockAging> stockAging() = 0;
  // In the server's order, untrimmed.
  virtual QCoro::Task<QList<MovementPoint>> movementTrend() = 0;
};
