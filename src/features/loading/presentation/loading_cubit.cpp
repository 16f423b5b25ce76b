#include "features/loading/presentation/loading_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/transport/http/api_exception.h"
#include "core/utilities/logger.h"
#include "features/loading/domain/loading_repository.h"

LoadingCubit::LoadingCubit(LoadingRepository& repository, QObject* parent)
    : StateHolder(parent), repository_(repository) {}

QCoro::Task<void> LoadingCubit::load(std::optional<QString> status) {
  CoGuard guard(this);
  if (status && status->isEmpty()) status.reset();
  const RequestGenerations::Ticket ticket = loads_.begin();
  state_.publish(LoadingListLoading{});
  LoadingListState next;
  try {
    QString filter = status.value_or(QString());
    QList<LoadingListInfo> lists = co_await repository_.listLoadingLists(std::move(filter));
    LoadingListReady ready;
    ready.lists = std::move(lists);
    ready.status = status;
    next = std::move(ready);
  } catch (...) {
    // The server's reason for refusing the read; any other failure is one without message, shown
    // with the generic text, so the page never stays on its progress indicator.
    next = LoadingListFailure{
        describeCallFailure(std::current_exception(), QStringLiteral("Loading lists read"), {})};
  }
  if (!guard || !loads_.isNewest(ticket)) co_return;
  state_.publish(std::move(next));
}

QCoro::Task<void> LoadingCubit::refresh() {
  std::optional<QString> status;
  if (const auto* ready = std::get_if<LoadingListReady>(&state())) status = ready->status;
  co_await load(status);
}
