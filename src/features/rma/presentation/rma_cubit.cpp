#include "features/rma/presentation/rma_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "features/rma/domain/rma_repository.h"
#include "l10n/s.h"

namespace {

// Awaits a call whose answer the state does not use.
template <class T>
QCoro::Task<void> discard(QCoro::Task<T> call) {
  co_await std::move(call);
}

// A return with the locations it may go to: without them it is no detail, so a failure of
// either read fails the whole. Free of the holder, which may go while it runs.
QCoro::Task<std::pair<RmaInfo, QList<RmaLocationInfo>>> readDetail(RmaRepository& repository,
                                                                   QCoro::Task<RmaInfo> fetch) {
  RmaInfo rma = co_await std::move(fetch);
  QList<RmaLocationInfo> locations = co_await repository.listLocations(rma.warehouseCode);
  co_return std::pair{std::move(rma), std::move(locations)};
}

}  // namespace

RmaCubit::RmaCubit(RmaRepository& repository, std::function<quint64()> session, QObject* parent)
    : StateHolder(parent), repository_(repository), sessions_(std::move(session)) {}

void RmaCubit::publish(RmaState next) {
  state_.publish(std::move(next));
}

QString RmaCubit::failureText(const std::exception_ptr& error) {
  return describeCallFailure(error, QStringLiteral("RmaCubit"), S::of().rmaUnknown());
}

QCoro::Task<void> RmaCubit::load() {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = sessions_.begin();
  publish(RmaLoading{});
  Outcome<QList<RmaInfo>> items = co_await outcomeOf(repository_.listRmas());
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  if (items.failed())
    publish(RmaFailureState{failureText(items.error()), std::nullopt});
  else
    publish(RmaListReady{items.take()});
}

QCoro::Task<void> RmaCubit::open(std::function<QCoro::Task<RmaInfo>()> fetch) {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = sessions_.begin();
  publish(RmaLoading{});
  auto detail = co_await outcomeOf(readDetail(repository_, fetch()));
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  if (detail.failed())
    publish(RmaFailureState{failureText(detail.error()), std::nullopt});
  else
    publish(RmaDetailReady{std::move(detail->first), std::move(detail->second)});
}

QCoro::Task<void> RmaCubit::openById(qint64 id) {
  return open([this, id] { return repository_.getById(id); });
}

QCoro::Task<void> RmaCubit::openByNumber(QString number) {
  return open([this, number] { return repository_.getByNumber(number); });
}

QCoro::Task<void> RmaCubit::act(qint64 rmaId, std::function<QCoro::Task<void>()> send,
                                QString successKey) {
  const Posting posting = startPosting();
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = sessions_.begin();
  // Only a plain detail comes back after a failed action; a success not yet cleared does not.
  const std::optional<RmaDetailReady> starting =
      std::holds_alternative<RmaDetailReady>(state())
          ? std::optional<RmaDetailReady>(std::get<RmaDetailReady>(state()))
          : std::nullopt;
  const Outcome<void> sent = co_await outcomeOf(send());
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  if (sent.failed()) {
    publish(RmaFailureState{failureText(sent.error()), std::nullopt});
    if (starting) publish(*starting);
    co_return;
  }
  // The server has accepted the action: from here on it counts as done.
  auto detail = co_await outcomeOf(readDetail(repository_, repository_.getById(rmaId)));
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  if (detail.failed())
    publish(RmaFailureState{failureText(detail.error()), successKey});
  else
    publish(RmaActionSuccess{std::move(detail->first), std::move(detail->second), successKey});
}

QCoro::Task<void> RmaCubit::receive(qint64 rmaId, QList<RmaReceiveLineDraft> lines,
                                    QString idempotencyKey) {
  // The call's task is handed over as it starts; `act` awaits it.
  return act(
      rmaId,
      [this, rmaId, lines, idempotencyKey] {
        return discard(repository_.receive(rmaId, lines, idempotencyKey));
      },
      kReceiveSuccess);
}

QCoro::Task<void> RmaCubit::settle(qint64 rmaId, QList<RmaSettleLineDraft> lines,
                                   QString idempotencyKey) {
  return act(
      rmaId,
      [this, rmaId, lines, idempotencyKey] {
        return discard(repository_.settle(rmaId, lines, idempotencyKey));
      },
      kSettleSuccess);
}

void RmaCubit::clearMessage() {
  if (const auto* success = std::get_if<RmaActionSuccess>(&state()))
    publish(RmaDetailReady{success->rma, success->locations});
}
