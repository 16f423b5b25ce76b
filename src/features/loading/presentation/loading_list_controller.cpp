#include "features/loading/presentation/loading_list_controller.h"

#include "core/async/detached.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/loading/presentation/loading_detail_location.h"
#include "l10n/s.h"

namespace {
// The chips' statuses in order; the first stands for all lists.
const char* const kChipStatuses[] = {"", "LOADING", "LOADED", "HANDOVER"};
}  // namespace

LoadingListController::LoadingListController(QObject* parent) : QObject(parent), cards_(this) {
  connect(&S::of(), &S::languageChanged, this, &LoadingListController::shownChanged);
}

void LoadingListController::setCubit(LoadingCubit* cubit) {
  if (cubit == cubit_) return;
  if (cubit_) disconnect(cubit_, nullptr, this, nullptr);
  cubit_ = cubit;
  if (cubit_) connect(cubit_, &StateHolder::stateChanged, this, &LoadingListController::showState);
  failed_ = false;
  showState();
  Q_EMIT cubitChanged();
}

void LoadingListController::setSnackBars(SnackBarQueue* snackBars) {
  if (snackBars == snackBars_) return;
  snackBars_ = snackBars;
  Q_EMIT cubitChanged();
}

QString LoadingListController::body() const {
  if (!cubit_) return QStringLiteral("loading");
  if (std::holds_alternative<LoadingListReady>(cubit_->state())) return QStringLiteral("ready");
  if (std::holds_alternative<LoadingListFailure>(cubit_->state())) return QStringLiteral("failure");
  return QStringLiteral("loading");
}

QString LoadingListController::failureText() const {
  const auto* failure = cubit_ ? std::get_if<LoadingListFailure>(&cubit_->state()) : nullptr;
  if (!failure) return {};
  // A reply that could not be read carries no message.
  return failure->message.isEmpty() ? S::of().loadFailed() : failure->message;
}

QStringList LoadingListController::chipLabels() {
  return {S::of().loadingNoFilter(), S::of().loadingStatusLoading(), S::of().loadingStatusLoaded(),
          S::of().loadingStatusHandover()};
}

int LoadingListController::selectedChip() const {
  const auto* ready = cubit_ ? std::get_if<LoadingListReady>(&cubit_->state()) : nullptr;
  const QString status = ready ? ready->status.value_or(QString()) : QString();
  for (int i = 0; i < int(std::size(kChipStatuses)); ++i)
    if (status == QLatin1String(kChipStatuses[i])) return i;
  return 0;
}

void LoadingListController::chooseChip(int index) {
  if (!cubit_ || index < 0 || index >= int(std::size(kChipStatuses))) return;
  std::optional<QString> status;
  if (index > 0) status = QString::fromLatin1(kChipStatuses[index]);
  detached(cubit_->load(status), QStringLiteral("loading lists"));
}

void LoadingListController::refresh() {
  if (cubit_) detached(cubit_->refresh(), QStringLiteral("loading lists"));
}

QString LoadingListController::detailLocation(int row) const {
  if (row < 0 || row >= cards_.count()) return {};
  return loadingDetailLocation(cards_.rows().at(row).id);
}

void LoadingListController::showState() {
  // The cards stay in place while a load runs, so the scroll position survives a reload.
  if (const auto* ready = cubit_ ? std::get_if<LoadingListReady>(&cubit_->state()) : nullptr)
    cards_.setRows(ready->lists);
  const bool failed = body() == QLatin1String("failure");
  if (failed && !failed_ && snackBars_) {
    snackBars_->hideCurrent();
    snackBars_->showMessage(failureText(), SnackBarQueue::Kind::Error);
  }
  failed_ = failed;
  Q_EMIT shownChanged();
}
