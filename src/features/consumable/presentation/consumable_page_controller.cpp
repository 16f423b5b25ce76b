/*
 * Runs the consumables page: it loads the list, filters it by the search and posts stock
 * adjustments through the repository. Every change goes through publish, which rebuilds the
 * model's rows from the state before publishing the state itself. Loads and adjustments take
 * tickets so that a stale list, or a reply from an earlier session, is dropped, and inFlight_
 * marks which rows are busy.
 */
#include "features/consumable/presentation/consumable_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "features/consumable/domain/consumable_repository.h"
#include "features/consumable/presentation/consumable_adjust_form.h"
#include "l10n/s.h"

ConsumablePageController::ConsumablePageController(ConsumableRepository& repository,
                                                   std::function<quint64()> session,
                                                   QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      loads_(session),
      adjustments_(std::move(session)),
      inFlight_([this] { busyChanged(); }),
      items_(new ConsumableListModel(this)) {}

// Rows are derived only here, from items, search and adjusting, so the model follows the published
// state.
void ConsumablePageController::publish(ConsumablePageState next) {
  QList<ConsumableRow> rows;
  for (const ConsumableInfo& info : next.items)
    if (consumable_rules::matches(info, next.search))
      rows << ConsumableRow{info, next.adjusting.contains(info.id)};
  // A closed holder neither touches the model nor publishes.
  if (isClosed()) return;
  items_->setRows(rows);
  state_.publish(std::move(next));
}

void ConsumablePageController::setSearch(const QString& search) {
  ConsumablePageState next = state();
  next.search = search;
  publish(std::move(next));
}

void ConsumablePageController::busyChanged() {
  ConsumablePageState next = state();
  next.adjusting.clear();
  for (const ConsumableInfo& info : next.items)
    if (inFlight_.isRunning(QString::number(info.id))) next.adjusting.insert(info.id);
  publish(std::move(next));
}

void ConsumablePageController::say(const QString& text, bool isError) {
  raiseMessage(text, isError ? MessageKind::Error : MessageKind::Success);
}

void ConsumablePageController::load() {
  detached(loadTask(), QStringLiteral("consumable list"));
}

QCoro::Task<void> ConsumablePageController::loadTask() {
  auto guard = CoGuard(this);
  const RequestGenerations::Ticket ticket = loads_.begin();
  {
    ConsumablePageState next = state();
    next.listing = true;
    next.error.reset();
    publish(std::move(next));
  }
  std::optional<QList<ConsumableInfo>> items;
  std::optional<QString> error;
  try {
    items = co_await repository_.list();
  } catch (...) {
    error = describeCallFailure(std::current_exception(), QStringLiteral("Consumable list"),
                                S::of().loadFailed());
  }
  // A load overtaken by a newer one, or finishing after the holder is gone, publishes nothing.
  if (!guard || !loads_.isNewest(ticket)) co_return;
  ConsumablePageState next = state();
  // A failed load keeps the previous items and only sets the error.
  if (items) next.items = *items;
  next.error = error;
  next.listing = false;
  publish(std::move(next));
  // Rows that are still adjusting keep their busy mark in the new list.
  busyChanged();
}

void ConsumablePageController::adjust(ConsumableAdjustForm* form) {
  if (!form || !form->result()) return;
  detached(adjustTask(form->id(), form->stockIn(), *form->result()),
           QStringLiteral("consumable adjustment"));
}

QCoro::Task<void> ConsumablePageController::adjustTask(qint64 id, bool stockIn,
                                                       consumable_rules::AdjustInput input) {
  // A zero or negative quantity posts nothing.
  if (input.quantity <= 0) co_return;
  auto busy = inFlight_.tryBegin(QString::number(id));
  // A second adjustment of the same consumable while one runs is dropped.
  if (!busy) co_return;
  const Posting posting = startPosting();
  auto guard = CoGuard(this);
  const RequestGenerations::Ticket ticket = adjustments_.begin();
  const Outcome<void> adjusted = co_await outcomeOf(repository_.adjust(
      id, consumable_rules::delta(input.quantity, stockIn), input.reason, input.referenceNo));
  if (adjusted.failed()) {
    const QString text =
        describeCallFailure(adjusted.error(), QStringLiteral("Consumable adjustment"),
                            S::of().consumableAdjustFailed());
    // The failure text is built in any case, but shown only while the holder lives and the session
    // is unchanged.
    if (guard && adjustments_.sameSession(ticket)) say(text, true);
    co_return;
  }
  if (!guard || !adjustments_.sameSession(ticket)) co_return;
  say(S::of().consumableAdjusted(), false);
  // Awaited inside this task, so `busy` is still in scope while the list reloads.
  co_await loadTask();
}
