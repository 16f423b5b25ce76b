#include "features/wave/presentation/wave_detail_controller.h"

#include "app_router/app_router.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/widgets/window_ui_steps.h"
#include "features/wave/presentation/wave_presentation.h"
#include "l10n/s.h"

using namespace wave_presentation;

WaveDetailController::WaveDetailController(QObject* parent) : QObject(parent) {
  connect(&S::of(), &S::languageChanged, this, &WaveDetailController::shownChanged);
}

WaveDetailController::~WaveDetailController() = default;

void WaveDetailController::setEntry(PageEntry* entry) {
  if (entry == entry_) return;
  if (cubit_) disconnect(cubit_, nullptr, this, nullptr);
  entry_ = entry;
  cubit_ = entry_ ? qobject_cast<WaveCubit*>(entry_->holder()) : nullptr;
  if (cubit_) {
    connect(cubit_, &StateHolder::stateChanged, this, &WaveDetailController::show);
    // The page shows a message as it is raised; it is cleared once that has happened.
    connect(cubit_, &WaveCubit::messageKeyRaised, this, [this] {
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (cubit_) cubit_->clearMessage();
          },
          Qt::QueuedConnection);
    });
  }
  show();
  Q_EMIT entryChanged();
  refresh();
}

void WaveDetailController::setModals(ModalRequests* modals) {
  if (modals_ == modals) return;
  modals_ = modals;
  windowSteps_ = modals ? std::make_unique<WindowUiSteps>(modals, nullptr) : nullptr;
  Q_EMIT modalsChanged();
}

UiSteps* WaveDetailController::steps() const {
  return steps_ ? steps_ : windowSteps_.get();
}

const WaveDetailReady* WaveDetailController::ready() const {
  return cubit_ ? std::get_if<WaveDetailReady>(&cubit_->state()) : nullptr;
}

void WaveDetailController::show() {
  const WaveDetailReady* detail = ready();
  // A reload keeps the members in place until the wave is read again.
  if (detail) members_.setRows(detail->wave.members);
  Q_EMIT shownChanged();
}

QString WaveDetailController::body() const {
  if (ready()) return QStringLiteral("ready");
  return cubit_ && cubit_->failed() ? QStringLiteral("failure") : QStringLiteral("loading");
}

QString WaveDetailController::waveNumber() const {
  return ready() ? ready()->wave.number : QString();
}

QString WaveDetailController::statusLabel() const {
  return ready() ? wave_presentation::statusLabel(ready()->wave.status) : QString();
}

QColor WaveDetailController::statusColor() const {
  return wave_presentation::statusColor(ready() ? ready()->wave.status : QString());
}

QString WaveDetailController::headerLine() const {
  return ready() ? wave_presentation::headerLine(ready()->wave) : QString();
}

bool WaveDetailController::hasResult() const {
  return ready() && ready()->lastResult.has_value();
}

QString WaveDetailController::resultText() const {
  return hasResult() ? wave_presentation::resultText(*ready()->lastResult) : QString();
}

QColor WaveDetailController::resultColor() const {
  return wave_presentation::resultColor(hasResult() ? *ready()->lastResult : WaveRunResult{});
}

QString WaveDetailController::runLabel() const {
  return wave_presentation::runLabel(ready() ? ready()->wave.status : QString());
}

bool WaveDetailController::runEnabled() const {
  return ready() && wave_presentation::runEnabled(ready()->wave, ready()->busy);
}

bool WaveDetailController::cancelEnabled() const {
  return ready() && wave_presentation::cancelEnabled(ready()->wave, ready()->busy);
}

void WaveDetailController::refresh() {
  if (cubit_) detached(cubit_->refreshDetail(waveId()), QStringLiteral("WaveCubit::refreshDetail"));
}

QCoro::Task<void> WaveDetailController::runConfirmed() {
  UiSteps* ui = steps();
  if (!ui || !runEnabled()) co_return;
  CoGuard guard(this);
  // The wave the question names, whatever the page shows once it is answered.
  const qint64 id = waveId();
  ConfirmRequest request{S::of().waveRunTitle(waveNumber()), S::of().waveRunConfirm(), {}, {}};
  const bool confirmed = co_await ui->confirm(std::move(request));
  if (!guard || !confirmed || !cubit_) co_return;
  co_await cubit_->run(id);
}

QCoro::Task<void> WaveDetailController::cancelConfirmed() {
  UiSteps* ui = steps();
  if (!ui || !cancelEnabled()) co_return;
  CoGuard guard(this);
  const qint64 id = waveId();
  ConfirmRequest request{
      S::of().waveCancelWaveTitle(waveNumber()), S::of().waveCancelConfirm(), {}, {}};
  const bool confirmed = co_await ui->confirm(std::move(request));
  if (!guard || !confirmed || !cubit_) co_return;
  co_await cubit_->cancel(id);
}

void WaveDetailController::confirmRun() {
  detached(runConfirmed(), QStringLiteral("wave run"));
}

void WaveDetailController::confirmCancel() {
  detached(cancelConfirmed(), QStringLiteral("wave cancel"));
}

void WaveDetailController::openMember(int row) {
  if (!entry_ || !entry_->router() || row < 0 || row >= members_.count()) return;
  entry_->router()->go(outboundLocation(members_.rows().at(row).number));
}

QString WaveDetailController::messageText(const QString& key) {
  return wave_presentation::messageText(key);
}

bool WaveDetailController::isSuccess(const QString& key) {
  return key == WaveCubit::kRunDoneKey || key == WaveCubit::kCancelledKey;
}
