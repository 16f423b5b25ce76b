/*
 * Presents a LoadingCubit's state to the loading-list page. Each cubit state change runs
 * showState, which refreshes the card rows when lists are ready, raises an error message on
 * entering failure and emits shownChanged, the signal every state-derived property notifies on.
 * Chips map by index onto kChipStatuses, and choosing a chip or refreshing starts a cubit load
 * detached from the caller. Closing the controller closes its cubit before the holder itself.
 */
#include "features/loading/presentation/loading_list_controller.h"

#include "core/async/detached.h"
#include "features/loading/presentation/loading_detail_location.h"
#include "l10n/s.h"

namespace {
// The chips' statuses in order; the first stands for all lists.
const char* const kChipStatuses[] = {"", "LOADING", "LOADED", "HANDOVER"};
}  // namespace

LoadingListController::LoadingListController(std::unique_ptr<LoadingCubit> cubit,
                                             ThemeController* theme, QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)), cards_(this) {
  cards_.setTheme(theme);
  connect(&S::of(), &S::languageChanged, this, &LoadingListController::shownChanged);
  connect(cubit_.get(), &StateHolder::stateChanged, this, &LoadingListController::showState);
  // Publishes the state the cubit already holds, because no stateChanged arrives for it.
  showState();
}

LoadingListController::~LoadingListController() {
  // The qualified call runs this class's close, so the cubit is closed along with the holder even
  // when no one called close first.
  LoadingListController::close();
}

void LoadingListController::close() {
  cubit_->close();
  StateHolder::close();
}

PagePhase::Kind LoadingListController::body() const {
  if (std::holds_alternative<LoadingListReady>(cubit_->state())) return PagePhase::Ready;
  if (std::holds_alternative<LoadingListFailure>(cubit_->state())) return PagePhase::Failure;
  // Any other state, that is LoadingListLoading, shows as loading.
  return PagePhase::Loading;
}

QString LoadingListController::failureText() const {
  const auto* failure = std::get_if<LoadingListFailure>(&cubit_->state());
  if (!failure) return {};
  // A reply that could not be read carries no message.
  return failure->message.isEmpty() ? S::of().loadFailed() : failure->message;
}

QStringList LoadingListController::chipLabels() {
  return {S::of().loadingNoFilter(), S::of().loadingStatusLoading(), S::of().loadingStatusLoaded(),
          S::of().loadingStatusHandover()};
}

int LoadingListController::selectedChip() const {
  const auto* ready = std::get_if<LoadingListReady>(&cubit_->state());
  // An absent filter becomes the empty string, which matches chip 0 (all). A state that is not
  // ready also gives the empty string, and so does chip 0.
  const QString status = ready ? ready->status.value_or(QString()) : QString();
  // A "LOADED" filter matches index 2. A status outside the table also falls back to 0.
  for (int i = 0; i < int(std::size(kChipStatuses)); ++i)
    if (status == QLatin1String(kChipStatuses[i])) return i;
  return 0;
}

void LoadingListController::chooseChip(int index) {
  // Out-of-range indexes do nothing.
  if (index < 0 || index >= int(std::size(kChipStatuses))) return;
  std::optional<QString> status;
  // Index 0 leaves the status empty, so the load is unfiltered. Index 3 loads with "HANDOVER".
  if (index > 0) status = QString::fromLatin1(kChipStatuses[index]);
  detached(cubit_->load(status), QStringLiteral("loading lists"));
}

void LoadingListController::refresh() {
  detached(cubit_->refresh(), QStringLiteral("loading lists"));
}

QString LoadingListController::detailLocation(int row) const {
  // A row outside the card model gives an empty location.
  if (row < 0 || row >= cards_.count()) return {};
  return loadingDetailLocation(cards_.rows().at(row).id);
}

void LoadingListController::showState() {
  // The cards stay in place while a load runs, so the scroll position survives a reload.
  if (const auto* ready = std::get_if<LoadingListReady>(&cubit_->state()))
    cards_.setRows(ready->lists);
  const bool failed = body() == PagePhase::Failure;
  // The error is raised only when entering failure, because failed_ holds the previous outcome.
  // Loading then Failure raises it, Failure then Failure again does not, and Failure, Loading,
  // Failure raises it once more.
  if (failed && !failed_) raiseMessage(failureText(), MessageKind::Error);
  failed_ = failed;
  Q_EMIT shownChanged();
}
