/*
 * Puts the notice list page in front of its AsnCubit. Each cubit state change runs rebuild, which
 * refreshes the rows from a ready list plus the waiting queue operations and then emits
 * stateChanged, so the QML properties read the cubit again. User actions start cubit tasks
 * detached, and each is refused once the holder is closed. The queue-follower hooks store the
 * waiting operations, report the loaded notice ids, and let a quiet reread run only while no other
 * load is under way.
 */
#include "features/asn/presentation/asn_list_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/widgets/widget_rules.h"
#include "features/asn/data/asn_waiting_operations.h"
#include "features/asn/presentation/asn_rules.h"
#include "l10n/s.h"

AsnListController::AsnListController(std::unique_ptr<AsnCubit> cubit,
                                     std::function<void(qint64)> openDetail, QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)), openDetail_(std::move(openDetail)) {
  connect(cubit_.get(), &StateHolder::stateChanged, this, &AsnListController::rebuild);
  connect(cubit_.get(), &StateHolder::messageRaised, this, &StateHolder::messageRaised);
  connect(cubit_.get(), &StateHolder::recordsRead, this, &StateHolder::recordsRead);
  // A language change re-emits stateChanged only, so the chip labels and the failure text are read
  // again in the new language.
  connect(&S::of(), &S::languageChanged, this, &StateHolder::stateChanged);
  // The rows are built once here so that they match the cubit's state before its first signal.
  rebuild();
}

AsnListController::~AsnListController() {
  // The qualified call avoids virtual dispatch from the destructor; the cubit is closed before the
  // holder.
  AsnListController::close();
}

void AsnListController::close() {
  cubit_->close();
  StateHolder::close();
}

PagePhase::Kind AsnListController::body() const {
  const AsnState& state = cubit_->state();
  // Any state other than loading or failure counts as ready.
  if (std::holds_alternative<AsnLoading>(state)) return PagePhase::Loading;
  if (std::holds_alternative<AsnFailureState>(state)) return PagePhase::Failure;
  return PagePhase::Ready;
}

QString AsnListController::failureText() const {
  const auto* failure = std::get_if<AsnFailureState>(&cubit_->state());
  return failure ? asn_rules::listFailureText(failure->message) : QString();
}

QVariantList AsnListController::chips() const {
  const auto* list = std::get_if<AsnListReady>(&cubit_->state());
  // Outside the ready state `chosen` is empty, so the chip whose status is empty shows as
  // selected.
  const QString chosen = list ? list->status : QString();
  QVariantList chips;
  for (const asn_rules::FilterChoice& choice : asn_rules::filterChoices())
    chips.append(QVariantMap{{QStringLiteral("status"), choice.status},
                             {QStringLiteral("label"), choice.label},
                             {QStringLiteral("selected"), choice.status == chosen}});
  return chips;
}

void AsnListController::showWaiting(const QList<QueuedOperation>& waiting) {
  // An unchanged queue skips the rebuild and the stateChanged it would emit.
  if (waiting == waiting_) return;
  waiting_ = waiting;
  if (!isClosed()) rebuild();
}

std::optional<WaitingRecords> AsnListController::waitingRecords() const {
  // Returns the key "asnId" with each loaded notice id as decimal text. Outside the ready state
  // the set is empty, but a value is still returned.
  WaitingRecords records{QStringLiteral("asnId"), {}};
  if (const auto* list = std::get_if<AsnListReady>(&cubit_->state()))
    for (const AsnInfo& asn : list->items) records.values.insert(QString::number(asn.id));
  return records;
}

bool AsnListController::mayReread() const {
  return !cubit_->loading() && !cubit_->loadingMore();
}

QCoro::Task<bool> AsnListController::rereadQuietly() {
  co_return co_await cubit_->rereadList();
}

void AsnListController::rebuild() {
  // Rows are replaced only in the ready state, so the previous rows stay visible while loading.
  if (const auto* list = std::get_if<AsnListReady>(&cubit_->state())) {
    QList<AsnRow> rows;
    rows.reserve(list->items.size());
    for (const AsnInfo& asn : list->items)
      rows << AsnRow{asn, asn_outbox::waitingKinds(waiting_, asn.id)};
    rows_.setRows(rows);
  }
  // A failure empties the rows so that no stale notices show beside the failure text.
  if (std::holds_alternative<AsnFailureState>(cubit_->state())) rows_.setRows({});
  Q_EMIT stateChanged();
}

void AsnListController::reload() {
  if (isClosed()) return;
  detached(cubit_->load(), QStringLiteral("notice list load"));
}

void AsnListController::reloadOnReturn() {
  if (isClosed()) return;
  detached(cubit_->load(true), QStringLiteral("notice list load"));
}

void AsnListController::chooseFilter(const QString& status) {
  if (isClosed()) return;
  std::optional<QString> wanted;
  if (!status.isEmpty()) wanted = status;
  detached(cubit_->filterByStatus(std::move(wanted)), QStringLiteral("notice list filter"));
}

void AsnListController::lookUp(const QString& number) {
  if (isClosed() || number.trimmed().isEmpty()) return;
  detached(lookUpTask(number), QStringLiteral("notice look-up"));
}

QCoro::Task<void> AsnListController::lookUpTask(QString number) {
  // The guard tells whether this holder still exists after the await; it is tested before `this`
  // is used again.
  CoGuard guard(this);
  const std::optional<AsnInfo> notice = co_await cubit_->lookupByNumber(number.trimmed());
  // A number that found no notice ends quietly here.
  if (!guard || !notice || isClosed()) co_return;
  // found is emitted before navigating, so the field is cleared before the detail page opens.
  Q_EMIT found();
  openDetail_(notice->id);
}

void AsnListController::openRow(int row) {
  // A row outside the model's range is ignored.
  if (row < 0 || row >= rows_.count()) return;
  openDetail_(rows_.rows().at(row).asn.id);
}

void AsnListController::listMoved(qreal extentBelow, qreal scrolledFromTop) {
  // No further page is asked for when none remain or while one is already loading.
  if (isClosed() || !cubit_->hasMore() || cubit_->loadingMore()) return;
  if (!WidgetRules::wantsNextPage(extentBelow, scrolledFromTop)) return;
  detached(cubit_->loadMore(), QStringLiteral("notice list next page"));
}
