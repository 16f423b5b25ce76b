/*
 * Stands between the cycle-count page and its CycleCountCubit: each state the cubit publishes is
 * turned into list rows, plan labels and panel fields, together with what only the page holds (the
 * selected task, the located SKU, the typed fields and the counts that wait in the offline queue).
 * The cubit's one-shot message is raised as a toast and then cleared in the cubit. A count goes
 * through readCount, then submitOrDefer, then submitTask. While the ready state is busy, one count
 * is held in deferred_, and holderChanged sends it once a later state is no longer busy.
 * showWaiting fills waiting_ from the queue, and that map both marks rows and refuses a second
 * count of the same task.
 */
#include "features/cyclecount/presentation/cycle_count_page_controller.h"

#include <QJsonValue>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/input/whole_number.h"
#include "core/state/saved_offline_kind.h"
#include "core/themes/theme_controller.h"
#include "l10n/s.h"

namespace {

// The toast kind follows the key: the submitted key is a success, a queued key gets the
// saved-offline kind, and any other key is an error.
StateHolder::MessageKind kindOf(const QString& key) {
  if (key == CycleCountCubit::kSubmittedKey) return StateHolder::MessageKind::Success;
  if (count_rules::isQueuedKey(key)) return kSavedOfflineKind;
  return StateHolder::MessageKind::Error;
}

}  // namespace

// Colours are re-signalled with every state because the variance colour depends on the selected
// task and the counted text. A language change re-emits stateChanged so every translated text is
// read again. The final rebuild fills the model from whatever state the cubit holds at
// construction.
CycleCountPageController::CycleCountPageController(std::unique_ptr<CycleCountCubit> cubit,
                                                   ThemeController* theme, QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)), theme_(theme) {
  tasks_.setTheme(theme);
  connect(this, &StateHolder::stateChanged, this, &CycleCountPageController::coloursChanged);
  if (theme)
    connect(theme, &ThemeController::themeChanged, this, &CycleCountPageController::coloursChanged);
  connect(cubit_.get(), &StateHolder::stateChanged, this, &CycleCountPageController::holderChanged);
  connect(cubit_.get(), &StateHolder::recordsRead, this, &StateHolder::recordsRead);
  connect(&S::of(), &S::languageChanged, this, [this] {
    if (!isClosed()) Q_EMIT stateChanged();
  });
  rebuild();
}

// The qualified call closes the cubit as well as the holder before the members are destroyed.
CycleCountPageController::~CycleCountPageController() {
  CycleCountPageController::close();
}

// The cubit is closed first, so it publishes nothing more to a holder that is closing.
void CycleCountPageController::close() {
  cubit_->close();
  StateHolder::close();
}

const CycleCountReady* CycleCountPageController::ready() const {
  return std::get_if<CycleCountReady>(&cubit_->state());
}

QList<CountPlanInfo> CycleCountPageController::activePlans() const {
  return ready() ? count_rules::inProgress(ready()->plans) : QList<CountPlanInfo>();
}

// deferred_ is emptied with std::exchange before it is resent. Otherwise submitOrDefer would find
// the same task still deferred and refuse it. The posting started when the count was typed is
// handed on. r points into the cubit's state, which clearMessage replaces, so the key is copied
// first.
void CycleCountPageController::holderChanged() {
  if (isClosed()) return;
  rebuild();
  if (deferred_ && !busy()) {
    DeferredCount next = *std::exchange(deferred_, std::nullopt);
    submitOrDefer(next.task, next.counted, next.remark, std::move(next.posting));
  }
  const CycleCountReady* r = ready();
  if (r && r->message) {
    const QString key = *r->message;
    cubit_->clearMessage();
    // Toasts wait their turn: "submitted" and a failed reading after it are both seen.
    raiseMessage(S::of().byKey(count_rules::messageTextKey(key)), kindOf(key), true);
  } else if (const auto* failure = std::get_if<CycleCountFailureState>(&cubit_->state())) {
    raiseMessage(S::of().byKey(count_rules::messageTextKey(failure->message)),
                 StateHolder::MessageKind::Error, true);
  }
}

// Rows pair each task with three flags: whether it has the located SKU, whether it is the panel's
// task, and its waiting count. Example: with waiting_ {7: 12}, a pending task 7 shows 12 as
// waiting. Once task 7 is no longer pending, its row shows nothing waiting.
void CycleCountPageController::rebuild() {
  if (isClosed()) return;
  const QList<CountTaskInfo> all = ready() ? ready()->tasks : QList<CountTaskInfo>();
  // The panel's task follows what was read of it; it stays when the list no longer holds it.
  if (selected_)
    for (const CountTaskInfo& task : all)
      if (task.id == selected_->id) selected_ = task;
  QList<CountTaskRow> rows;
  rows.reserve(all.size());
  for (const CountTaskInfo& task : all) {
    const auto waits = waiting_.constFind(task.id);
    rows.append(
        {task, locatedSku_ && task.skuCode == *locatedSku_, selected_ && selected_->id == task.id,
         waits == waiting_.constEnd() || !task.isPending() ? std::nullopt : std::optional(*waits)});
  }
  tasks_.setRows(rows);
  Q_EMIT stateChanged();
}

// Any state that is neither ready nor failed counts as loading.
CycleCountPageController::Phase CycleCountPageController::phase() const {
  if (ready()) return Ready;
  if (std::holds_alternative<CycleCountFailureState>(cubit_->state())) return Failure;
  return Loading;
}

QString CycleCountPageController::failureText() const {
  const auto* failure = std::get_if<CycleCountFailureState>(&cubit_->state());
  return failure ? S::of().byKey(count_rules::messageTextKey(failure->message)) : QString();
}

bool CycleCountPageController::hasActivePlan() const {
  return !activePlans().isEmpty();
}

// Each plan is a copy, so overriding its counted figure leaves the cubit's state untouched. Only
// the selected plan is adjusted, because its tasks are the only ones read.
QStringList CycleCountPageController::planLabels() const {
  QStringList labels;
  const QSet<qint64> waiting = waitingTasks();
  for (CountPlanInfo plan : activePlans()) {
    // The plan whose tasks are shown counts what waits for them.
    if (ready()->selectedPlan && plan.id == ready()->selectedPlan->id)
      plan.countedTasks = count_rules::countedWithWaiting(plan, ready()->tasks, waiting);
    labels << count_rules::planLabel(plan);
  }
  return labels;
}

QSet<qint64> CycleCountPageController::waitingTasks() const {
  QSet<qint64> out;
  for (auto it = waiting_.constBegin(); it != waiting_.constEnd(); ++it) out.insert(it.key());
  return out;
}

bool CycleCountPageController::countWaits(qint64 taskId, bool tell) {
  if (!waiting_.contains(taskId)) return false;
  if (tell) raiseMessage(S::of().countAlreadyWaiting(), MessageKind::Warning);
  return true;
}

// A task queued twice (first 10, then 12) ends as 12, because the later insert overwrites the
// earlier one. An unchanged map returns early, which avoids a rebuild and a stateChanged signal.
void CycleCountPageController::showWaiting(const QList<QueuedOperation>& waiting) {
  QHash<qint64, qint64> counts;
  for (const QueuedOperation& op : waiting) {
    const QJsonValue task = op.payload.value(QStringLiteral("taskId"));
    const QJsonValue counted = op.payload.value(QStringLiteral("countedQty"));
    if (!task.isDouble() || !counted.isDouble()) continue;  // dropped at its turn
    // In queue order: the last count of a task is the one that stands.
    counts.insert(task.toInteger(), counted.toInteger());
  }
  if (counts == waiting_) return;
  waiting_ = counts;
  rebuild();
}

// Before the ready state, the record set is empty but still returned. Ids are compared as strings
// under the "taskId" field.
std::optional<WaitingRecords> CycleCountPageController::waitingRecords() const {
  WaitingRecords records{QStringLiteral("taskId"), {}};
  if (ready())
    for (const CountTaskInfo& task : ready()->tasks)
      records.values.insert(QString::number(task.id));
  return records;
}

// Any settled operation leads to a quiet reread.
bool CycleCountPageController::concerns(const QueuedOperation&) const {
  // A count moves its plan's figures too, whichever task it was.
  return true;
}

QCoro::Task<bool> CycleCountPageController::rereadQuietly() {
  co_return co_await cubit_->rereadQuietly();
}

// The index is counted among the active plans, in the same order as planLabels. It is -1 when no
// plan is selected or the selected plan is not in progress.
int CycleCountPageController::selectedPlanIndex() const {
  if (!ready() || !ready()->selectedPlan) return -1;
  const QList<CountPlanInfo> plans = activePlans();
  for (int i = 0; i < plans.size(); ++i)
    if (plans.at(i).id == ready()->selectedPlan->id) return i;
  return -1;
}

bool CycleCountPageController::planSelected() const {
  return ready() && ready()->selectedPlan.has_value();
}

// Before the ready state, the filter reads as pending only, which matches the cubit's default.
bool CycleCountPageController::pendingOnly() const {
  return ready() ? ready()->pendingOnly : true;
}

// This reads the busy flag of the ready state, not the cubit's submitting flag that mayReread
// uses.
bool CycleCountPageController::busy() const {
  return ready() && ready()->busy;
}

bool CycleCountPageController::tasksEmpty() const {
  // The count is of rows actually in the model, so it reflects the filter already applied to the
  // tasks read.
  return tasks_.count() == 0;
}

// An unchanged value or a closed holder emits nothing, so QML bindings are not re-evaluated for
// nothing.
void CycleCountPageController::setLocateText(const QString& text) {
  if (text == locateText_) return;
  locateText_ = text;
  if (!isClosed()) Q_EMIT stateChanged();
}

QString CycleCountPageController::selectedSku() const {
  return selected_ ? selected_->skuCode : QString();
}

QString CycleCountPageController::selectedMeta() const {
  return selected_ ? count_rules::taskMeta(*selected_) : QString();
}

bool CycleCountPageController::selectedBlind() const {
  return selected_ && selected_->blind;
}

QString CycleCountPageController::selectedExpected() const {
  const std::optional<qint64> book = selected_ ? count_rules::shownBook(*selected_) : std::nullopt;
  return book ? QString::number(*book) : QString();
}

void CycleCountPageController::setCountedText(const QString& text) {
  if (text == countedText_) return;
  countedText_ = text;
  if (!isClosed()) Q_EMIT stateChanged();
}

void CycleCountPageController::setRemarkText(const QString& text) {
  if (text == remarkText_) return;
  remarkText_ = text;
  if (!isClosed()) Q_EMIT stateChanged();
}

// A variance preview that yields no value hides the box, and both variance text and tone then fall
// back to empty and neutral.
bool CycleCountPageController::varianceVisible() const {
  return selected_ && count_rules::variancePreview(*selected_, countedText_).has_value();
}

QString CycleCountPageController::varianceText() const {
  if (!selected_) return {};
  const auto variance = count_rules::variancePreview(*selected_, countedText_);
  return variance ? count_rules::signedText(*variance) : QString();
}

CountVarianceTone::Tone CycleCountPageController::varianceTone() const {
  if (!selected_) return CountVarianceTone::Neutral;
  const auto variance = count_rules::variancePreview(*selected_, countedText_);
  return variance ? count_rules::toneOf(*variance) : CountVarianceTone::Neutral;
}

// theme_ is a QPointer, so a theme that has been destroyed is passed on as null.
QColor CycleCountPageController::varianceColor() const {
  return count_rules::varianceColor(varianceTone(), theme_);
}

QColor CycleCountPageController::varianceTextColor() const {
  return count_rules::varianceTextColor(varianceTone(), theme_);
}

QString CycleCountPageController::dialogSku() const {
  return dialogTask_ ? dialogTask_->skuCode : QString();
}

QString CycleCountPageController::dialogLocation() const {
  return dialogTask_ ? count_rules::locationText(*dialogTask_) : QString();
}

bool CycleCountPageController::dialogBlind() const {
  return dialogTask_ && dialogTask_->blind;
}

QString CycleCountPageController::dialogBookLine() const {
  return dialogTask_ ? count_rules::bookLine(*dialogTask_) : QString();
}

void CycleCountPageController::load() {
  detached(cubit_->load(), QStringLiteral("cycle count load"));
}

// The index is checked against the same active-plan list that planLabels shows. The panel is
// cleared and rebuilt before the read, so the old plan's task is not left showing.
void CycleCountPageController::choosePlan(int index) {
  const QList<CountPlanInfo> plans = activePlans();
  if (index < 0 || index >= plans.size()) return;
  selected_.reset();
  countedText_.clear();
  remarkText_.clear();
  rebuild();
  detached(cubit_->selectPlan(plans.at(index)), QStringLiteral("cycle count plan"));
}

void CycleCountPageController::togglePendingOnly() {
  detached(cubit_->togglePendingOnly(), QStringLiteral("cycle count filter"));
}

// Without a selected plan there is nothing to reread, and the call does nothing.
void CycleCountPageController::refresh() {
  if (ready() && ready()->selectedPlan)
    detached(cubit_->selectPlan(*ready()->selectedPlan), QStringLiteral("cycle count refresh"));
}

// An ignored code returns -1 with no message. Otherwise exactly one toast is raised: already
// waiting, matched or missed. The trimmed code is kept only on a match, and it highlights rows.
// The row is looked up after rebuild so the index fits the new rows.
int CycleCountPageController::locate(const QString& code) {
  const QList<CountTaskInfo> all = ready() ? ready()->tasks : QList<CountTaskInfo>();
  const count_rules::Located found = count_rules::locate(all, code, waitingTasks());
  if (found.ignored) return -1;
  if (found.waits)
    raiseMessage(S::of().countAlreadyWaiting(), MessageKind::Warning);
  else
    raiseMessage(found.matched ? S::of().countSkuMatched() : S::of().countSkuMissed(),
                 found.matched ? MessageKind::Info : MessageKind::Warning);
  if (found.matched)
    locatedSku_ = code.trimmed();
  else
    locatedSku_.reset();
  if (found.select) {
    selected_ = found.select;
    countedText_.clear();
    remarkText_.clear();
  }
  rebuild();
  if (!found.select) return -1;
  const QList<CountTaskRow>& rows = tasks_.rows();
  for (int row = 0; row < rows.size(); ++row)
    if (rows.at(row).task.id == found.select->id) return row;
  return -1;
}

// A task that is not pending is refused silently. A task whose count waits in the queue is refused
// with a warning.
bool CycleCountPageController::selectRow(int row) {
  if (row < 0 || row >= tasks_.count()) return false;
  const CountTaskInfo task = tasks_.rows().at(row).task;
  if (!task.isPending() || countWaits(task.id, true)) return false;
  selected_ = task;
  countedText_.clear();
  remarkText_.clear();
  rebuild();
  return true;
}

// The rows do not change here, so stateChanged is emitted directly without a rebuild.
bool CycleCountPageController::openDialog(int row) {
  if (row < 0 || row >= tasks_.count()) return false;
  const CountTaskInfo task = tasks_.rows().at(row).task;
  if (!task.isPending() || countWaits(task.id, true)) return false;
  dialogTask_ = task;
  Q_EMIT stateChanged();
  return true;
}

// The error text tells an amount that is too large apart from one that cannot be read at all.
std::optional<qint64> CycleCountPageController::readCount(const QString& countedText) {
  const std::optional<qint64> counted = count_rules::countedQuantity(countedText);
  if (!counted) {
    raiseMessage(input::typedAmount(countedText).tooLarge
                     ? S::of().amountTooLarge(input::kAmountLimit)
                     : S::of().quantityInvalid(),
                 MessageKind::Error);
  }
  return counted;
}

bool CycleCountPageController::submitDialog(const QString& countedText, const QString& remark) {
  if (!dialogTask_) return false;
  const std::optional<qint64> counted = readCount(countedText);
  if (!counted) return false;
  return submitOrDefer(*dialogTask_, *counted, remark.trimmed());
}

bool CycleCountPageController::submitPanel() {
  if (!selected_) return false;
  const std::optional<qint64> counted = readCount(countedText_);
  if (!counted) return false;
  return submitOrDefer(*selected_, *counted, remarkText_.trimmed());
}

// The same task already being sent or deferred is refused silently, since its count is on its way.
// Only one count can be deferred. Its posting starts now, so it counts as on its way from the
// moment it was typed.
bool CycleCountPageController::submitOrDefer(const CountTaskInfo& task, qint64 counted,
                                             QString remark, Posting posting) {
  if (sending_ == task.id || (deferred_ && deferred_->task.id == task.id)) return false;
  // Counted meanwhile and queued (the panel still held the task): a second count is not taken.
  if (countWaits(task.id, true)) return false;
  if (busy() || deferred_) {
    // One count waits at a time: a third typed meanwhile is not taken, as before.
    if (deferred_) return false;
    deferred_ = DeferredCount{task, counted, std::move(remark), startPosting()};
    return true;
  }
  detached(submitTask(task, counted, std::move(remark), std::move(posting)),
           QStringLiteral("cycle count submission"));
  return true;
}

// A posting that is not running, such as the default one, is replaced by a new one. The guard
// fails when the controller was destroyed during the await, and then no member may be touched.
// sending_ is cleared even when the count was refused, so the task can be counted again.
QCoro::Task<void> CycleCountPageController::submitTask(CountTaskInfo task, qint64 counted,
                                                       QString remark, Posting posting) {
  if (!posting.isRunning()) posting = startPosting();
  auto guard = CoGuard(this);
  sending_ = task.id;
  const bool taken = co_await cubit_->submitCount(task, counted, std::move(remark));
  if (!guard) co_return;
  sending_.reset();
  if (isClosed() || !taken) co_return;
  // The panel lets go of the task only once its count was taken, and only if it still shows it.
  if (selected_ && selected_->id == task.id) {
    selected_.reset();
    countedText_.clear();
    remarkText_.clear();
    rebuild();
  }
}
