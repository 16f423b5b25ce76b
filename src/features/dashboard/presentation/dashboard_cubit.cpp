#include "features/dashboard/presentation/dashboard_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "core/utilities/logger.h"
#include "features/dashboard/domain/dashboard_repository.h"

namespace {

// The failure kind the page is given for what a call threw. Anything outside the dashboard's
// own failures (a reply that cannot be read) is logged and counts as unknown, so the page never
// stays on its placeholder.
DashboardFailure::Kind kindOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const DashboardFailure& failure) {
    return failure.dashboardKind();
  } catch (...) {
    reportUnexpectedFailure(error, QStringLiteral("DashboardCubit"));
  }
  return DashboardFailure::Kind::unknown;
}

// Awaits an optional part: its dashboard failure gives the empty value; anything else passes.
template <class T>
QCoro::Task<T> orEmpty(QCoro::Task<T> call) {
  try {
    co_return co_await std::move(call);
  } catch (const DashboardFailure&) {
    co_return T{};
  }
}

}  // namespace

DashboardCubit::DashboardCubit(DashboardRepository& repository, std::function<quint64()> session,
                               QObject* parent)
    : StateHolder(parent), repository_(repository), loads_(std::move(session)) {}

QCoro::Task<void> DashboardCubit::load() {
  const RequestGenerations::Ticket ticket = loads_.begin();
  state_.publish(DashboardLoading{});
  CoGuard guard(this);
  const auto fail = [this](const std::exception_ptr& error) {
    state_.publish(DashboardFailureState{kindOf(error)});
  };
  DashboardReady ready;
  QCoro::Task<InventoryOverviewInfo> overviewCall = repository_.fetchOverview();
  Outcome<InventoryOverviewInfo> overview = co_await outcomeOf(std::move(overviewCall));
  if (!guard || !loads_.isNewest(ticket)) co_return;
  if (overview.failed()) co_return fail(overview.error());
  ready.overview = overview.take();
  QCoro::Task<LocationNames> namesCall = orEmpty(repository_.locationNameMap());
  Outcome<LocationNames> names = co_await outcomeOf(std::move(namesCall));
  if (!guard || !loads_.isNewest(ticket)) co_return;
  if (names.failed()) co_return fail(names.error());
  ready.locationNames = names.take();
  QCoro::Task<StockAging> agingCall = orEmpty(repository_.stockAging());
  Outcome<StockAging> aging = co_await outcomeOf(std::move(agingCall));
  if (!guard || !loads_.isNewest(ticket)) co_return;
  if (aging.failed()) co_return fail(aging.error());
  ready.aging = aging.take();
  QCoro::Task<QList<MovementPoint>> trendCall = orEmpty(repository_.movementTrend());
  Outcome<QList<MovementPoint>> trend = co_await outcomeOf(std::move(trendCall));
  if (!guard || !loads_.isNewest(ticket)) co_return;
  if (trend.failed()) co_return fail(trend.error());
  ready.trend = trend.take();
  state_.publish(std::move(ready));
}

void DashboardCubit::reload() {
  detached(load(), QStringLiteral("DashboardCubit::load"));
}
