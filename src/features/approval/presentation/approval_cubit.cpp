/*
 * Holds the approvals list state and runs fetches and decisions against the repository, turning
 * every outcome into a published state. Fetches go through _fetch, which takes a generation ticket
 * so that only the newest answer is published. Decisions go through act, which lets only one run
 * at a time through the InFlight scope and marks the shown rows as acting. It maps errors from
 * outside the approval family to the unknown failure, and on success it fetches the current filter
 * again.
 */
#include "features/approval/presentation/approval_cubit.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "features/approval/domain/approval_failure.h"
#include "features/approval/domain/approval_repository.h"

namespace {

// Turns the UI's empty comment into no comment, so the repository gets nothing instead of an empty
// string.
std::optional<QString> commentOf(const QString& comment) {
  if (comment.isEmpty()) return std::nullopt;
  return comment;
}

// The key of an approval failure; nothing for any other.
std::optional<QString> approvalFailureKey(const std::exception_ptr& error) {
  // Rethrows the stored exception only to test its type; any other error, including one not
  // derived from std::exception, falls to the catch-all.
  try {
    std::rethrow_exception(error);
  } catch (const ApprovalFailure& failure) {
    return QString::fromUtf8(failure.what());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

ApprovalCubit::ApprovalCubit(ApprovalRepository& repository, int pageSize,
                             DictRepository* dictionary, QObject* parent)
    : StateHolder(parent), repository_(repository), pageSize_(pageSize), dictionary_(dictionary) {}

// The initial state counts as loading too, so the page shows its skeleton before the first load
// has started.
bool ApprovalCubit::loading() const {
  return std::holds_alternative<ApprovalInitial>(state()) ||
         std::holds_alternative<ApprovalLoading>(state());
}

bool ApprovalCubit::acting() const {
  const auto* ready = std::get_if<ApprovalReady>(&state());
  return ready && ready->acting;
}

// Casting the enum to int gives the chip index because the chips follow the enum's order.
int ApprovalCubit::filterIndex() const {
  const auto* ready = std::get_if<ApprovalReady>(&state());
  return ready ? int(ready->filter) : 0;
}

QCoro::Task<void> ApprovalCubit::load() {
  state_.publish(ApprovalLoading{});
  co_await _fetch(ApprovalFilter::all);
}

QCoro::Task<void> ApprovalCubit::setFilter(ApprovalFilter filter) {
  if (const auto* ready = std::get_if<ApprovalReady>(&state()))
    state_.publish(ready->copyWith(filter, std::nullopt));
  co_await _fetch(filter);
}

QCoro::Task<void> ApprovalCubit::refresh() {
  const auto* ready = std::get_if<ApprovalReady>(&state());
  co_await _fetch(ready ? ready->filter : ApprovalFilter::all);
}

QCoro::Task<void> ApprovalCubit::_fetch(ApprovalFilter filter) {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = fetches_.begin();
  // Only the first page is requested; each fetch replaces the whole list.
  QCoro::Task<QList<ApprovalInfo>> call = repository_.listRequests(filter, 1);
  Outcome<QList<ApprovalInfo>> items = co_await outcomeOf(std::move(call));
  ApprovalState next;
  if (items.failed()) {
    // An error outside the approval family is logged and shown as the unknown failure.
    next = ApprovalFailureState{describeFailure(items.error(), QStringLiteral("Reading approvals"),
                                                QString::fromUtf8(ApprovalUnknownFailure().what()),
                                                approvalFailureKey)};
  } else {
    // acting starts false here and is set from the live decision count just before publishing.
    next = ApprovalReady{filter, items.take(), false};
  }
  // A later fetch started meanwhile: its answer is the one to show.
  if (!guard || !fetches_.isNewest(ticket)) co_return;
  // A decision still running keeps its buttons disabled.
  if (auto* ready = std::get_if<ApprovalReady>(&next)) ready->acting = decisions_.any();
  state_.publish(std::move(next));
}

QCoro::Task<void> ApprovalCubit::act(std::function<QCoro::Task<void>()> action,
                                     OnRejected onRejected) {
  // Decisions are ignored unless the list is shown; in that case no state changes and no call is
  // made.
  const auto* shown = std::get_if<ApprovalReady>(&state());
  if (!shown) co_return;
  // No scope is given while another decision holds one, so a second click returns without reaching
  // the server.
  std::optional<InFlight::Scope> busy = decisions_.tryBegin();
  if (!busy) co_return;
  const Posting posting = startPosting();
  CoGuard guard(this);
  // Marks the shown rows as acting, so every decision button stays disabled until the call ends.
  state_.publish(shown->copyWith(std::nullopt, true));
  QCoro::Task<void> call = action();
  const Outcome<void> done = co_await outcomeOf(std::move(call));
  std::exception_ptr failed = done.error();
  // An error outside the approval family is logged once here and replaced by the unknown failure,
  // so onRejected only ever receives an ApprovalFailure.
  if (failed && !approvalFailureKey(failed)) {
    reportUnexpectedFailure(failed, QStringLiteral("An approval decision"));
    failed = std::make_exception_ptr(ApprovalUnknownFailure());
  }
  // If the cubit is gone or closed, nothing is published; the busy scope is released as the
  // coroutine frame unwinds.
  if (!guard || isClosed()) co_return;
  // Releasing the decision first means the refresh below sees no decision running, so its ready
  // state publishes acting as false.
  busy.reset();
  // The state is read again because a fetch may have replaced it during the call.
  if (const auto* ready = std::get_if<ApprovalReady>(&state()))
    state_.publish(ready->copyWith(std::nullopt, false));
  if (failed) {
    // Without a listener the failure is dropped and the rows stay as they are.
    if (!onRejected) co_return;
    try {
      std::rethrow_exception(failed);
    } catch (const ApprovalFailure& failure) {
      onRejected(failure);
    }
    co_return;
  }
  // Only a successful decision refetches, under whatever filter is shown at that moment.
  co_await refresh();
}

QCoro::Task<void> ApprovalCubit::approve(qint64 id, QString comment, OnRejected onRejected) {
  ApprovalRepository& repository = repository_;
  // Captures the id and comment by value; act calls it only after its own checks pass, so a
  // refused start never reaches the repository.
  std::function<QCoro::Task<void>()> action = [&repository, id, comment]() {
    return repository.approve(id, commentOf(comment));
  };
  co_await act(std::move(action), std::move(onRejected));
}

QCoro::Task<void> ApprovalCubit::reject(qint64 id, QString comment, OnRejected onRejected) {
  ApprovalRepository& repository = repository_;
  std::function<QCoro::Task<void>()> action = [&repository, id, comment]() {
    return repository.reject(id, commentOf(comment));
  };
  co_await act(std::move(action), std::move(onRejected));
}

QCoro::Task<void> ApprovalCubit::cancel(qint64 id, OnRejected onRejected) {
  ApprovalRepository& repository = repository_;
  std::function<QCoro::Task<void>()> action = [&repository, id]() { return repository.cancel(id); };
  co_await act(std::move(action), std::move(onRejected));
}
