/*
 * Keeps the list page's filters, models and queue status on top of a WaveCubit that it owns. Every
 * change to the cubit's state, the language, a filter or the waiting steps ends in rebuild.
 * Rebuild refills the narrow list, the wide list and the chips from the cubit's current state,
 * then emits stateChanged. Loads and paging are detached into the cubit, so the QML calls return
 * at once. The cubit's record and message signals are passed on as this holder's own, and message
 * keys are turned into catalog texts here.
 */
#include "features/wave/presentation/wave_page_controller.h"

#include "core/async/detached.h"
#include "core/outbox/staged_call.h"
#include "core/widgets/widget_rules.h"
#include "features/wave/presentation/wave_presentation.h"
#include "l10n/s.h"

WavePageController::WavePageController(std::unique_ptr<WaveCubit> cubit,
                                       std::function<void(qint64)> openDetail, QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)), openDetail_(std::move(openDetail)) {
  // The chips' labels are texts of the catalog.
  connect(&S::of(), &S::languageChanged, this, &WavePageController::rebuild);
  connect(cubit_.get(), &StateHolder::stateChanged, this, &WavePageController::rebuild);
  connect(cubit_.get(), &StateHolder::recordsRead, this, &StateHolder::recordsRead);
  connect(cubit_.get(), &StateHolder::messageRaised, this, &StateHolder::messageRaised);
  connect(cubit_.get(), &WaveCubit::messageKeyRaised, this, [this](const QString& key) {
    raiseMessage(wave_presentation::messageText(key), wave_presentation::messageKind(key),
                 /*toast=*/false);
  });
  // Fills the models before the cubit first changes state, so the chips exist from the start.
  rebuild();
}

WavePageController::~WavePageController() = default;

void WavePageController::close() {
  cubit_->close();
  StateHolder::close();
}

PagePhase::Kind WavePageController::body() const {
  // Loading is checked before the state, so the indicator shows while a read runs. Otherwise any
  // state other than a ready list counts as a failure.
  if (cubit_->loading()) return PagePhase::Loading;
  return std::holds_alternative<WaveListReady>(cubit_->state()) ? PagePhase::Ready
                                                                : PagePhase::Failure;
}

QColor WavePageController::pendingColor() {
  return wave_presentation::pendingColor();
}

QColor WavePageController::completedColor() {
  return wave_presentation::completedColor();
}

void WavePageController::chooseFilter(const QString& status) {
  // An unchanged filter causes no rebuild and no signal.
  if (status == statusFilter_) return;
  statusFilter_ = status;
  rebuild();
  Q_EMIT filtersChanged();
}

void WavePageController::setSearch(const QString& typed) {
  const QString query = wave_presentation::normalizedQuery(typed);
  // The comparison is made after normalizing, so typing "  AB " after "ab" rebuilds nothing.
  if (query == query_) return;
  query_ = query;
  rebuild();
  Q_EMIT filtersChanged();
}

void WavePageController::listMoved(qreal extentBelow, qreal scrolledFromTop) {
  if (WidgetRules::wantsNextPage(extentBelow, scrolledFromTop))
    detached(cubit_->loadMore(), QStringLiteral("WaveCubit::loadMore"));
}

void WavePageController::reload() {
  detached(cubit_->load(), QStringLiteral("WaveCubit::load"));
}

void WavePageController::reloadOnReturn() {
  detached(cubit_->load(true), QStringLiteral("WaveCubit::load"));
}

void WavePageController::showWaiting(const QList<QueuedOperation>& waiting) {
  if (waiting == waiting_) return;
  waiting_ = waiting;
  // After close, the waiting steps are still recorded but the models are no longer rebuilt.
  if (!isClosed()) rebuild();
}

std::optional<WaitingRecords> WavePageController::waitingRecords() const {
  // Holds every loaded wave's id as text under "id". Without a ready list the set is empty but is
  // still returned.
  WaitingRecords records{QStringLiteral("id"), {}};
  if (const auto* list = std::get_if<WaveListReady>(&cubit_->state()))
    for (const WaveInfo& wave : list->items) records.values.insert(QString::number(wave.id));
  return records;
}

QCoro::Task<bool> WavePageController::rereadQuietly() {
  co_return co_await cubit_->rereadList();
}

void WavePageController::openWave(const QString& idText) {
  if (openDetail_) openDetail_(idText.toLongLong());
}

void WavePageController::rebuild() {
  const auto* list = std::get_if<WaveListReady>(&cubit_->state());
  // While a page is added the list stays as it is; a reload starts from the loading body.
  if (list || !cubit_->loading()) {
    const QList<WaveInfo> items = list ? list->items : QList<WaveInfo>();
    QList<WaveRow> narrow, wide;
    for (const WaveInfo& wave : items) {
      // The narrow cards apply only the status filter. The wide rows also apply the search, so
      // typing leaves the cards unchanged.
      if (!wave_presentation::matches(wave, statusFilter_, QString())) continue;
      const WaveRow row{wave, outbox_staging::kindsWaitingFor(waiting_, wave.id)};
      narrow << row;
      if (wave_presentation::matches(wave, statusFilter_, query_)) wide << row;
    }
    narrow_.setRows(narrow);
    wide_.setRows(wide);
  }
  // The chips are rebuilt on every call, even while a page is being added, so their labels follow
  // the language.
  QList<WaveChip> chips;
  for (const wave_presentation::FilterChoice& choice : wave_presentation::filterChoices())
    chips << WaveChip{choice.status, choice.label, choice.status == statusFilter_};
  chips_.setRows(chips);
  Q_EMIT stateChanged();
}
