#include "features/rma/presentation/rma_cubit.h"

#include "core/async/co_guard.h"
#include "core/errors/describe_failure.h"
#include "features/rma/domain/rma_repository.h"
#include "l10n/s.h"

namespace {

// Awaits a call whose answer the state does not use.
template <class T>
QCoro::Task<void> discard(QCoro::Task<T> call) {
  co_await std::move(call);
}

}  // namespace

RmaCubit::RmaCubit(RmaRepository& repository, std::function<quint64()> session, QObject* parent)
    : StateHolder(parent), repository_(repository), sessions_(std::move(session)) {}

void RmaCubit::publish(RmaState next) {
  state_.publish(std::move(next));
}

QString RmaCubit::failureText(const std::exception_ptr& error) {
  return describeFailure(error, QStringLiteral("RmaCubit"), S::of().rmaUnknown(),
                         [](const std::exception_ptr& failure) -> std::optional<QString> {
                           if (auto message = apiFailureMessage(failure)) return message;
                           try {
                             std::rethrow_exception(failure);
                           } catch (const std::exception& e) {
                             // Not the server's answer: said with its own text, and logged.
                             reportUnexpectedFailure(failure, QStringLiteral("RmaCubit"));
                             const QString text = QString::fromUtf8(e.what());
                             if (!text.isEmpty()) return text;
                             return S::of().rmaUnknown();
                           } catch (...) {
                             return std::nullopt;
                           }
                         });
}

QCoro::Task<void> RmaCubit::load() {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = sessions_.begin();
  publish(RmaLoading{});
  std::exception_ptr error;
  try {
    QList<RmaInfo> items = co_await repository_.listRmas();
    if (!guard || !sessions_.sameSession(ticket)) co_return;
    publish(RmaListReady{std::move(items)});
    co_return;
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  publish(RmaFailureState{failureText(error), std::nullopt});
}

QCoro::Task<void> RmaCubit::open(std::function<QCoro::Task<RmaInfo>()> fetch) {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = sessions_.begin();
  publish(RmaLoading{});
  std::exception_ptr error;
  try {
    RmaInfo rma = co_await fetch();
    if (!guard || !sessions_.sameSession(ticket)) co_return;
    // A return without the locations it may go to is no detail: a failure here fails the whole.
    QList<RmaLocationInfo> locations = co_await repository_.listLocations(rma.warehouseCode);
    if (!guard || !sessions_.sameSession(ticket)) co_return;
    publish(RmaDetailReady{std::move(rma), std::move(locations)});
    co_return;
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  publish(RmaFailureState{failureText(error), std::nullopt});
}

QCoro::Task<void> RmaCubit::openById(qint64 id) {
  return open([this, id] { return repository_.getById(id); });
}

QCoro::Task<void> RmaCubit::openByNumber(QString number) {
  return open([this, number] { return repository_.getByNumber(number); });
}

QCoro::Task<void> RmaCubit::act(qint64 rmaId, std::function<QCoro::Task<void>()> send,
                                QString successKey) {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = sessions_.begin();
  // Only a plain detail comes back after a failed action; a success not yet cleared does not.
  const std::optional<RmaDetailReady> starting =
      std::holds_alternative<RmaDetailReady>(state())
          ? std::optional<RmaDetailReady>(std::get<RmaDetailReady>(state()))
          : std::nullopt;
  std::exception_ptr error;
  try {
    co_await send();
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  if (error) {
    publish(RmaFailureState{failureText(error), std::nullopt});
    if (starting) publish(*starting);
    co_return;
  }
  // The server has accepted the action: from here on it counts as done.
  try {
    RmaInfo rma = co_await repository_.getById(rmaId);
    if (!guard || !sessions_.sameSession(ticket)) co_return;
    QList<RmaLocationInfo> locations = co_await repository_.listLocations(rma.warehouseCode);
    if (!guard || !sessions_.sameSession(ticket)) co_return;
    publish(RmaActionSuccess{std::move(rma), std::move(locations), successKey});
    co_return;
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard || !sessions_.sameSession(ticket)) co_return;
  publish(RmaFailureState{failureText(error), successKey});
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
