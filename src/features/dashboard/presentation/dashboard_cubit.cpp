#include "features/dashboard/presentation/dashboard_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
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
  std::exception_ptr error;
  try {
    DashboardReady ready;
    ready.overview = co_await repository_.fetchOverview();
    if (!guard || !loads_.isNewest(ticket)) co_return;
    ready.locationNames = co_await orEmpty(repository_.locationNameMap());
    if (!guard || !loads_.isNewest(ticket)) co_return;
    ready.aging = co_await orEmpty(repository_.stockAging());
    if (!guard || !loads_.isNewest(ticket)) co_return;
    ready.trend = co_await orEmpty(repository_.movementTrend());
    if (!guard || !loads_.isNewest(ticket)) co_return;
    state_.publish(std::move(ready));
    co_return;
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard || !loads_.isNewest(ticket)) co_return;
  state_.publish(DashboardFailureState{kindOf(error)});
}

void DashboardCubit::reload() {
  detached(load(), QStringLiteral("DashboardCubit::load"));
}
