/*
 * Drives the detail page of one loading list: it reads the list and shows it as header facts,
 * lines and handover rows, and runs the operations its status allows. Every entry point starts a
 * detached task. Reads and operations share busy_, which disables the buttons and makes later
 * tasks return at once. Cancel, mark loaded and handover go through runStatusAction, which reads
 * the list again afterwards. Line changes go through runLinesAction, which shows the list the
 * server returns. show stores the list and error, and rebuild refills the three row models and
 * emits changed.
 */
#include "features/loading/presentation/loading_detail_controller.h"

#include <QScopeGuard>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/errors/describe_failure.h"
#include "core/widgets/ui_steps.h"
#include "features/loading/domain/loading_repository.h"
#include "features/loading/presentation/loading_scan_basket.h"
#include "features/loading/presentation/loading_texts.h"
#include "l10n/s.h"

namespace {

// The text of the failed call being handled: the server's reason for refusing it, or the general
// one for anything else (logged with its type when it is no failed call).
QString failureText(const QString& what) {
  // Only valid inside a catch block, since it describes the exception being handled.
  return describeCallFailure(std::current_exception(), what, S::of().loadingUnknown());
}

}  // namespace

LoadingDetailController::LoadingDetailController(LoadingPageParts parts, QObject* parent)
    : StateHolder(parent),
      parts_(std::move(parts)),
      facts_(this),
      lines_(this),
      handoverFacts_(this) {
  // A language change rebuilds the rows because their labels are translated.
  connect(&S::of(), &S::languageChanged, this, &LoadingDetailController::rebuild);
  // coloursChanged also fires with every change so statusColor follows the status; the theme adds
  // its own steps.
  connect(this, &LoadingDetailController::changed, this, &LoadingDetailController::coloursChanged);
  if (parts_.theme)
    connect(parts_.theme, &ThemeController::themeChanged, this,
            &LoadingDetailController::coloursChanged);
}

PagePhase::Kind LoadingDetailController::body() const {
  // A shown list wins over an error; with neither, the page is still loading.
  if (list_) return PagePhase::Ready;
  return error_ ? PagePhase::Failure : PagePhase::Loading;
}

QString LoadingDetailController::title() const {
  if (list_ && !list_->loadingNumber.isEmpty()) return list_->loadingNumber;
  return S::of().loadingDetail();
}

QString LoadingDetailController::statusLabel() const {
  return list_ ? loadingStatusLabel(list_->status) : QString();
}

QColor LoadingDetailController::statusColor() const {
  return loadingStatusColor(list_ ? list_->status : QString(), parts_.theme);
}

QString LoadingDetailController::countsText() const {
  return list_ ? loadingCountsText(*list_) : QString();
}

LoadingOperations LoadingDetailController::operations() const {
  return list_ ? LoadingOperations::forStatus(list_->status) : LoadingOperations{};
}

void LoadingDetailController::open(const QString& idText) {
  bool ok = false;
  const qint64 id = idText.toLongLong(&ok);
  // A route id that is not a number reads list 0.
  id_ = ok ? id : 0;
  detached(loadTask(), QStringLiteral("loading list read"));
}

void LoadingDetailController::retry() {
  // retry is ignored while a read or operation runs; open is not.
  if (busy_) return;
  detached(loadTask(), QStringLiteral("loading list read"));
}

void LoadingDetailController::setBusy(bool busy) {
  // Emits only on a real change, so repeated calls do not refresh every binding.
  if (busy == busy_) return;
  busy_ = busy;
  Q_EMIT changed();
}

void LoadingDetailController::show(std::optional<LoadingListInfo> list,
                                   std::optional<QString> error) {
  list_ = std::move(list);
  error_ = std::move(error);
  rebuild();
}

void LoadingDetailController::rebuild() {
  QList<LoadingRow> facts;
  QList<LoadingRow> lines;
  QList<LoadingRow> handover;
  if (list_) {
    const S& s = S::of();
    // The warehouse row always comes first with key 0, even when its code is empty.
    facts << LoadingRow{0, s.loadingWarehouse(), list_->warehouseCode, {}};
    const std::pair<QString, QString> optional[] = {
        {s.loadingVehicle(), list_->vehicleNo}, {s.loadingCarrier(), list_->carrierCode},
        {s.loadingDriver(), list_->driverName}, {s.loadingDriverPhone(), list_->driverPhone},
        {s.loadingRemark(), list_->remark},
    };
    // Empty values are skipped and keys are row positions: with only vehicle and remark set, their
    // keys are 1 and 2.
    for (const auto& [label, value] : optional)
      if (!value.isEmpty()) facts << LoadingRow{qint64(facts.size()), label, value, {}};
    for (const LoadingLineInfo& line : list_->lines)
      lines << LoadingRow{
          line.id, line.pickingNumber, line.partnerCode,
          s.loadingBoxCount() + QStringLiteral(": ") + QString::number(line.boxCount)};
    // The handover rows stay empty unless a receiver is known; the time shows only with a
    // receiver.
    if (!list_->handoverTo.isEmpty()) {
      handover << LoadingRow{0, s.loadingHandoverTo(), list_->handoverTo, {}};
      if (!list_->handoverAt.isEmpty())
        handover << LoadingRow{1, s.loadingHandoverAt(), list_->handoverAt, {}};
    }
  }
  facts_.setRows(facts);
  lines_.setRows(lines);
  handoverFacts_.setRows(handover);
  Q_EMIT changed();
}

QCoro::Task<void> LoadingDetailController::loadTask() {
  auto guard = CoGuard(this);
  // Clears the error but keeps any shown list, so a retry leaves the failure page for the loading
  // state.
  show(list_, std::nullopt);
  setBusy(true);
  // Clears busy on every exit, including exceptions, but not once the controller has gone.
  auto done = qScopeGuard([&] {
    if (guard) setBusy(false);
  });
  try {
    if (!parts_.repository) throw std::logic_error("no loading repository");
    LoadingListInfo read = co_await parts_.repository->getLoadingList(id_);
    // Rechecked after the await, since the page may have closed while the read ran.
    if (!guard) co_return;
    show(std::move(read), std::nullopt);
  } catch (...) {
    const QString error = failureText(QStringLiteral("Loading list read"));
    if (!guard) co_return;
    // Without the list as it now is, its old buttons would offer what was just done.
    show(std::nullopt, error);
  }
}

QCoro::Task<bool> LoadingDetailController::confirm(QString title, QString text) {
  // Without a UI service nothing can be asked, so the answer is no and the operation does not run.
  if (!parts_.ui) co_return false;
  ConfirmRequest request{std::move(title), std::move(text), S::of().commonOk(),
                         S::of().commonCancel()};
  const bool yes = co_await parts_.ui->confirm(std::move(request));
  co_return yes;
}

QCoro::Task<void> LoadingDetailController::runStatusAction(StatusCall action, QString success) {
  auto guard = CoGuard(this);
  setBusy(true);
  const Posting posting = startPosting();
  auto done = qScopeGuard([&] {
    if (guard) setBusy(false);
  });
  bool succeeded = false;
  try {
    if (!parts_.repository) throw std::logic_error("no loading repository");
    // The call starts inside the try, so a throw while starting it is reported like a failed
    // request.
    QCoro::Task<void> running = action();
    co_await std::move(running);
    succeeded = true;
  } catch (...) {
    const QString error = failureText(QStringLiteral("Loading list operation"));
    // The error text is built even when the page has gone; only the message is skipped.
    if (guard) say(S::of().loadingActionFailed(error), true);
  }
  if (!guard || !succeeded) co_return;
  parts_.markListChanged();
  say(success, false);
  // Status calls return no list, so it is read again; if that read fails, the failure page with
  // retry replaces the old list.
  co_await loadTask();
}

QCoro::Task<void> LoadingDetailController::runLinesAction(LinesCall action, QString success) {
  auto guard = CoGuard(this);
  setBusy(true);
  const Posting posting = startPosting();
  auto done = qScopeGuard([&] {
    if (guard) setBusy(false);
  });
  try {
    if (!parts_.repository) throw std::logic_error("no loading repository");
    QCoro::Task<LoadingListInfo> running = action();
    LoadingListInfo updated = co_await std::move(running);
    if (!guard) co_return;
    // The server's updated list replaces the shown one directly, without a second read.
    show(std::move(updated), std::nullopt);
    parts_.markListChanged();
    say(success, false);
  } catch (...) {
    const QString error = failureText(QStringLiteral("Loading list lines"));
    if (guard) say(S::of().loadingActionFailed(error), true);
  }
}

void LoadingDetailController::cancel() {
  detached(cancelTask(), QStringLiteral("loading list cancel"));
}

QCoro::Task<void> LoadingDetailController::cancelTask() {
  // Checked again in the task, since it can also be called directly and not only through cancel().
  if (busy_ || !canCancel()) co_return;
  LoadingRepository* repository = parts_.repository;
  // The repository and id are captured now, so the call names the list asked about even if another
  // one is opened during the dialog.
  const qint64 id = id_;
  StatusCall call = [repository, id] { return repository->cancel(id); };
  QString title = S::of().loadingCancel();
  QString question = S::of().loadingCancelConfirm();
  QString success = S::of().loadingCancelSuccess();
  co_await confirmThenRun(std::move(title), std::move(question), std::move(call),
                          std::move(success));
}

void LoadingDetailController::markLoaded() {
  detached(markLoadedTask(), QStringLiteral("loading list mark loaded"));
}

QCoro::Task<void> LoadingDetailController::markLoadedTask() {
  if (busy_ || !canMarkLoaded()) co_return;
  LoadingRepository* repository = parts_.repository;
  const qint64 id = id_;
  StatusCall call = [repository, id] { return repository->markLoaded(id); };
  QString title = S::of().loadingMarkLoaded();
  QString question = S::of().loadingMarkLoadedConfirm();
  QString success = S::of().loadingMarkLoadedSuccess();
  co_await confirmThenRun(std::move(title), std::move(question), std::move(call),
                          std::move(success));
}

QCoro::Task<void> LoadingDetailController::confirmThenRun(QString title, QString question,
                                                          StatusCall call, QString success) {
  auto guard = CoGuard(this);
  const bool yes = co_await confirm(std::move(title), std::move(question));
  // busy_ is checked again after the dialog, since another operation may have started while it was
  // open.
  if (!guard || !yes || busy_) co_return;
  co_await runStatusAction(std::move(call), std::move(success));
}

bool LoadingDetailController::handover(const QString& receiver, const QString& remark) {
  if (receiver.trimmed().isEmpty()) return false;
  detached(handoverTask(receiver.trimmed(), remark.trimmed()),
           QStringLiteral("loading list handover"));
  return true;
}

QCoro::Task<void> LoadingDetailController::handoverTask(QString receiver, QString remark) {
  if (busy_ || !canHandover() || receiver.isEmpty()) co_return;
  LoadingRepository* repository = parts_.repository;
  const qint64 id = id_;
  StatusCall call = [repository, id, receiver, remark] {
    return repository->handover(id, receiver, remark);
  };
  QString success = S::of().loadingHandoverSuccess();
  co_await runStatusAction(std::move(call), std::move(success));
}

LoadingScanBasket* LoadingDetailController::newAddForm() {
  // The basket is a child of this controller and gets the shown list, or an empty one when none is
  // shown; its messages appear as this page's.
  auto* form = new LoadingScanBasket(parts_.repository, list_.value_or(LoadingListInfo{}), this);
  connect(form, &LoadingScanBasket::message, this,
          [this](const QString& text, bool error) { say(text, error); });
  return form;
}

void LoadingDetailController::releaseAddForm(LoadingScanBasket* form) {
  // Only baskets this controller made are deleted; deleteLater lets the closing dialog finish with
  // it first.
  if (form && form->parent() == this) form->deleteLater();
}

void LoadingDetailController::addLines(LoadingScanBasket* form) {
  if (!form || !form->canConfirm()) return;
  detached(addLinesTask(form->pickingIds()), QStringLiteral("loading list add lines"));
}

QCoro::Task<void> LoadingDetailController::addLinesTask(QList<qint64> pickingIds) {
  // list_ must exist for its id; an empty selection sends nothing.
  if (busy_ || !list_ || !canEditLines() || pickingIds.isEmpty()) co_return;
  LoadingRepository* repository = parts_.repository;
  const qint64 listId = list_->id;
  LinesCall call = [repository, listId, pickingIds] {
    return repository->addLines(listId, pickingIds);
  };
  QString success = S::of().loadingLinesAdded();
  co_await runLinesAction(std::move(call), std::move(success));
}

void LoadingDetailController::removeLine(int row) {
  // Out-of-range rows are ignored. The row indexes list_->lines in the order rebuild gave the
  // lines model.
  if (!list_ || row < 0 || row >= list_->lines.size()) return;
  detached(removeLineTask(list_->lines.at(row).id), QStringLiteral("loading list remove line"));
}

QCoro::Task<void> LoadingDetailController::removeLineTask(qint64 lineId) {
  if (busy_ || !list_ || !canEditLines()) co_return;
  auto guard = CoGuard(this);
  QString title = S::of().loadingRemoveLine();
  QString question = S::of().loadingRemoveLineConfirm();
  const bool yes = co_await confirm(std::move(title), std::move(question));
  // After the dialog, the list may be gone after a failed read, or another operation may be
  // running; either one stops the removal.
  if (!guard || !yes || busy_ || !list_) co_return;
  LoadingRepository* repository = parts_.repository;
  const qint64 listId = list_->id;
  // lineId was taken when the row was tapped, so the removal names that line even if the list was
  // reloaded meanwhile.
  LinesCall call = [repository, listId, lineId] { return repository->removeLine(listId, lineId); };
  QString success = S::of().loadingLineRemoved();
  co_await runLinesAction(std::move(call), std::move(success));
}
