#include "features/consumable/presentation/consumable_page_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/api_exception.h"
#include "core/utilities/logger.h"
#include "core/widgets/app_window.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/consumable/domain/consumable_repository.h"
#include "features/consumable/presentation/consumable_adjust_form.h"
#include "l10n/s.h"

namespace {
SnackBarQueue* windowSnackBars() {
  AppWindow* app = ServiceRegistry::current().find<AppWindow>();
  return app ? app->snackBars() : nullptr;
}
}  // namespace

ConsumablePageController::ConsumablePageController(QObject* parent)
    : ConsumablePageController(
          ServiceRegistry::current().find<ConsumableRepository>(),
          RequestGenerations::sessionOf(ServiceRegistry::current().find<UserAuthCache>()),
          windowSnackBars(), parent) {}

ConsumablePageController::ConsumablePageController(ConsumableRepository* repository,
                                                   std::function<quint64()> session,
                                                   SnackBarQueue* snackBars, QObject* parent)
    : StateHolder(parent),
      repository_(repository),
      snackBars_(snackBars),
      loads_(session),
      adjustments_(std::move(session)),
      inFlight_([this] { busyChanged(); }),
      items_(new ConsumableListModel(this)) {}

void ConsumablePageController::publish(ConsumablePageState next) {
  QList<ConsumableRow> rows;
  for (const ConsumableInfo& info : next.items)
    if (consumable_rules::matches(info, next.search))
      rows << ConsumableRow{info, next.adjusting.contains(info.id)};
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
  if (isClosed() || !snackBars_) return;
  snackBars_->hideCurrent();
  snackBars_->showMessage(text,
                          isError ? SnackBarQueue::Kind::Error : SnackBarQueue::Kind::Success);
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
    if (!repository_) throw std::logic_error("no consumable repository");
    items = co_await repository_->list();
  } catch (const ApiException& e) {
    error = e.message();
  } catch (...) {
    fatal(QStringLiteral("consumable list failed"), currentExceptionText());
    error = S::of().loadFailed();
  }
  if (!guard || !loads_.isNewest(ticket)) co_return;
  ConsumablePageState next = state();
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
  if (input.quantity <= 0) co_return;
  auto busy = inFlight_.tryBegin(QString::number(id));
  if (!busy) co_return;
  auto guard = CoGuard(this);
  const RequestGenerations::Ticket ticket = adjustments_.begin();
  try {
    if (!repository_) throw std::logic_error("no consumable repository");
    co_await repository_->adjust(id, consumable_rules::delta(input.quantity, stockIn), input.reason,
                                 input.referenceNo);
  } catch (const ApiException& e) {
    if (guard && adjustments_.sameSession(ticket)) say(e.message(), true);
    co_return;
  } catch (...) {
    fatal(QStringLiteral("consumable adjustment failed"), currentExceptionText());
    if (guard && adjustments_.sameSession(ticket)) say(S::of().consumableAdjustFailed(), true);
    co_return;
  }
  if (!guard || !adjustments_.sameSession(ticket)) co_return;
  say(S::of().consumableAdjusted(), false);
  co_await loadTask();
}
