/*
 * Drives the returns list page by mirroring an RmaCubit's state into a page phase, a failure text
 * and a filtered RmaListModel. Loads and look-ups run as detached coroutines. Each cubit state
 * change rebuilds the rows from the ready list using the current status and number filters. A
 * failed load counts failures in a row and arms the one-shot timer with a growing delay, and the
 * timer's timeout starts a fresh load. Every task stops the timer first, so a pending paced retry
 * never runs alongside a load or look-up the user started.
 */
#include "features/rma/presentation/rma_list_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "features/rma/presentation/rma_rules.h"
#include "l10n/s.h"

RmaListController::RmaListController(std::unique_ptr<RmaCubit> cubit,
                                     std::function<void(qint64)> openDetail,
                                     std::unique_ptr<OneShotTimer> retryTimer, QObject* parent)
    : StateHolder(parent),
      cubit_(std::move(cubit)),
      openDetail_(std::move(openDetail)),
      retryTimer_(std::move(retryTimer)) {
  // Rebuilding on every cubit change also empties the rows whenever the state is not a ready list,
  // such as while loading or showing a detail.
  connect(cubit_.get(), &StateHolder::stateChanged, this, &RmaListController::rebuild);
  // Re-emitted as filterChanged so the chips re-read their translated labels.
  connect(&S::of(), &S::languageChanged, this, &RmaListController::filterChanged);
  connect(retryTimer_.get(), &OneShotTimer::timeout, this, [this] {
    if (!isClosed()) detached(loadTask(), QStringLiteral("returns reload"));
  });
  rebuild();
}

RmaListController::~RmaListController() {
  // Stops the timer and closes the cubit while the members still exist.
  RmaListController::close();
}

void RmaListController::close() {
  retryTimer_->stop();
  cubit_->close();
  StateHolder::close();
}

PagePhase::Kind RmaListController::body() const {
  if (std::holds_alternative<RmaListReady>(cubit_->state())) return PagePhase::Ready;
  // A failed look-up shows the spinner until the list it brings back has loaded.
  if (std::holds_alternative<RmaFailureState>(cubit_->state()) && failuresInRow_ > 0)
    return PagePhase::Failure;
  return PagePhase::Loading;
}

QString RmaListController::retryText() const {
  // Empty when no retry is waiting. Otherwise it reports the whole interval in seconds, not a
  // countdown: 4000 ms reads as 4.
  if (!retryTimer_->isActive()) return {};
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(retryTimer_->interval()).count();
  return S::of().rmaRetryScheduled(qint64(seconds));
}

void RmaListController::setNumberText(const QString& text) {
  // Unchanged text returns early, with no rebuild and no signal.
  if (text == numberText_) return;
  numberText_ = text;
  rebuild();
  Q_EMIT filterChanged();
}

QVariantList RmaListController::chips() const {
  QVariantList chips;
  for (const rma_rules::FilterChoice& choice : rma_rules::filterChoices())
    chips.append(QVariantMap{{QStringLiteral("statusWire"), choice.statusWire},
                             {QStringLiteral("label"), choice.label},
                             {QStringLiteral("selected"), choice.statusWire == statusFilter_}});
  return chips;
}

void RmaListController::chooseFilter(const QString& statusWire) {
  if (statusWire == statusFilter_) return;
  statusFilter_ = statusWire;
  rebuild();
  Q_EMIT filterChanged();
}

void RmaListController::rebuild() {
  const auto* list = std::get_if<RmaListReady>(&cubit_->state());
  // Filtering always starts again from the cubit's full list, so clearing a filter brings back
  // every row without reloading.
  rows_.setRows(list ? rma_rules::filtered(list->items, statusFilter_, numberText_)
                     : QList<RmaInfo>());
}

void RmaListController::reload() {
  if (isClosed()) return;
  detached(loadTask(), QStringLiteral("returns load"));
}

QCoro::Task<void> RmaListController::loadTask() {
  CoGuard guard(this);
  retryTimer_->stop();
  co_await cubit_->load();
  // The guard is checked after the await and before any member is touched.
  if (!guard || isClosed()) co_return;
  if (const auto* failure = std::get_if<RmaFailureState>(&cubit_->state())) {
    // Paced: a server that keeps failing sees one attempt per delay, never a burst.
    ++failuresInRow_;
    failureText_ = failure->message;
    // The delay depends on the count: the first failure waits 2 s, then 4 s, 8 s and 16 s, and
    // from the fifth on 30 s.
    retryTimer_->start(rma_rules::retryDelay(failuresInRow_));
    raiseMessage(failure->message, MessageKind::Error);
  } else if (std::holds_alternative<RmaListReady>(cubit_->state())) {
    // Only a ready list resets the count, so the next failure starts again at 2 s. Any other state
    // leaves the count as it was.
    failuresInRow_ = 0;
    failureText_.clear();
  }
  // Emitted after the failure fields are set, so body, failureText and retryText are re-read
  // together.
  Q_EMIT stateChanged();
}

void RmaListController::lookUp() {
  const QString number = numberText_.trimmed();
  if (number.isEmpty() || isClosed()) return;
  detached(lookUpTask(number), QStringLiteral("returns look-up"));
}

void RmaListController::openRow(int row) {
  // An out-of-range row, such as a stale index from the view, is ignored.
  if (row < 0 || row >= rows_.count() || isClosed()) return;
  detached(openTask(rows_.rows().at(row).id), QStringLiteral("returns open"));
}

QCoro::Task<void> RmaListController::lookUpTask(QString number) {
  CoGuard guard(this);
  retryTimer_->stop();
  co_await cubit_->openByNumber(number);
  // isClosed is checked inside afterLookUp, so only the guard is needed here.
  if (!guard) co_return;
  co_await afterLookUp();
}

QCoro::Task<void> RmaListController::openTask(qint64 id) {
  CoGuard guard(this);
  retryTimer_->stop();
  co_await cubit_->openById(id);
  if (!guard) co_return;
  co_await afterLookUp();
}

QCoro::Task<void> RmaListController::afterLookUp() {
  if (isClosed()) co_return;
  if (const auto* detail = std::get_if<RmaDetailReady>(&cubit_->state())) {
    // The detail page reads the return again; the list loads again when that page closes.
    if (openDetail_) openDetail_(detail->rma.id);
    co_return;
  }
  if (const auto* failure = std::get_if<RmaFailureState>(&cubit_->state())) {
    raiseMessage(failure->message, MessageKind::Error);
    // Reloads the list at once. A failure of that load then starts the paced schedule.
    co_await loadTask();
  }
}
