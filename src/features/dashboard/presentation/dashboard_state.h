#pragma once

#include <QList>
#include <variant>

#include "features/dashboard/domain/dashboard_failure.h"
#include "features/dashboard/domain/dashboard_models.h"

// Made, nothing loaded yet.
struct DashboardInitial {
  bool operator==(const DashboardInitial&) const = default;
};

// A load is running.
struct DashboardLoading {
  bool operator==(const DashboardLoading&) const = default;
};

// Loaded. Only the overview is sure to be there: the other parts are empty when their call
// failed.
struct DashboardReady {
  InventoryOverviewInfo overview;
  LocationNames locationNames;
  StockAging aging;
  QList<MovementPoint> trend;
  bool operator==(const DashboardReady&) const = default;
};

// The overview could not be loaded.
struct DashboardFailureState {
  DashboardFailure::Kind failure = DashboardFailure::Kind::unknown;
  bool operator==(const DashboardFailureState&) const = default;
};

using DashboardState =
    std::variant<DashboardInitial, DashboardLoading, DashboardReady, DashboardFailureState>;
