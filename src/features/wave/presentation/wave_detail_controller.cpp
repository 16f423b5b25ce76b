/*
 * Turns the WaveCubit's state into the properties the wave detail page binds to, and passes the
 * page's actions back to it. The constructor relays each cubit state change through show, which
 * refills the member model before emitting stateChanged. It also turns each raised message key
 * into a snack bar and clears that message afterwards. Every getter reads the shown
 * WaveDetailReady through ready() and falls back to an empty value when none is shown. Run and
 * cancel first ask for confirmation through UiSteps, then await the cubit, and the offline-queue
 * hooks match queued steps to this wave by its id.
 */
#include "features/wave/presentation/wave_detail_controller.h"

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/staged_call.h"
#include "core/widgets/ui_steps.h"
#include "features/wave/presentation/wave_presentation.h"
#include "l10n/s.h"

using namespace wave_presentation;

WaveDetailController::WaveDetailController(std::unique_ptr<WaveCubit> cubit, qint64 waveId,
                                           UiSteps* ui, std::function<void(const QString&)> go,
                                           QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)), waveId_(waveId), ui_(ui), go_(std::move(go)) {
  connect(&S::of(), &S::languageChanged, this, &StateHolder::stateChanged);
  connect(cubit_.get(), &StateHolder::stateChanged, this, &WaveDetailController::show);
  connect(cubit_.get(), &StateHolder::recordsRead, this, &StateHolder::recordsRead);
  // A message is told once: the cubit forgets it after it has been raised.
  connect(cubit_.get(), &WaveCubit::messageKeyRaised, this, [this](const QString& key) {
    // A snack bar for as long as the other pages' messages: the outcome of a run is read after
    // the member cards have changed, not in the moment it comes.
    raiseMessage(messageText(key), messageKind(key), /*toast=*/false);
    // Queued, so the clear runs after this emit has returned instead of publishing again from
    // inside the cubit's own publish.
    QMetaObject::invokeMethod(
        this, [this] { cubit_->clearMessage(); }, Qt::QueuedConnection);
  });
  // Applies whatever state the cubit already holds, since no change signal has arrived yet.
  show();
}

WaveDetailController::~WaveDetailController() = default;

void WaveDetailController::close() {
  cubit_->close();
  StateHolder::close();
}

const WaveDetailReady* WaveDetailController::ready() const {
  return std::get_if<WaveDetailReady>(&cubit_->state());
}

void WaveDetailController::show() {
  const WaveDetailReady* detail = ready();
  // A reload keeps the members in place until the wave is read again.
  if (detail) members_.setRows(detail->wave.members);
  Q_EMIT stateChanged();
}

PagePhase::Kind WaveDetailController::body() const {
  if (ready()) return PagePhase::Ready;
  // Without a ready detail, only the cubit's failure state shows the retry; any other state shows
  // the indicator.
  return cubit_->failed() ? PagePhase::Failure : PagePhase::Loading;
}

QString WaveDetailController::waveNumber() const {
  return ready() ? ready()->wave.number : QString();
}

QString WaveDetailController::statusLabel() const {
  return ready() ? wave_presentation::statusLabel(ready()->wave.status) : QString();
}

QColor WaveDetailController::statusColor() const {
  // With nothing shown, an empty status is passed, so the header still gets a color.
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
  // With no result, a default WaveRunResult (0 succeeded, 0 failed) is passed.
  return wave_presentation::resultColor(hasResult() ? *ready()->lastResult : WaveRunResult{});
}

QString WaveDetailController::runLabel() const {
  return wave_presentation::runLabel(ready() ? ready()->wave.status : QString());
}

bool WaveDetailController::runEnabled() const {
  // Both controls stay off until a wave is shown; wave_presentation decides from the wave and its
  // busy flag.
  return ready() && wave_presentation::runEnabled(ready()->wave, ready()->busy);
}

bool WaveDetailController::cancelEnabled() const {
  return ready() && wave_presentation::cancelEnabled(ready()->wave, ready()->busy);
}

QString WaveDetailController::waitingText() const {
  return outboxWaitingText(waiting_);
}

void WaveDetailController::showWaiting(const QList<QueuedOperation>& waiting) {
  // Only the kinds queued for this wave's id are kept; an unchanged list emits nothing, and a
  // closed page is updated without notifying.
  const QStringList kinds = outbox_staging::kindsWaitingFor(waiting, waveId_);
  if (kinds == waiting_) return;
  waiting_ = kinds;
  if (!isClosed()) Q_EMIT stateChanged();
}

bool WaveDetailController::concerns(const QueuedOperation& settled) const {
  // A settled record whose payload has no positive id cannot be matched to a wave, so it counts as
  // concerning this page and leads to a reread.
  const std::optional<qint64> id = outbox_staging::positiveId(settled.payload);
  return !id || *id == waveId_;
}

std::optional<WaitingRecords> WaveDetailController::waitingRecords() const {
  // Always exactly one record: the field "id" with this wave's id as text, e.g. {"id", {"42"}}.
  return WaitingRecords{QStringLiteral("id"), {QString::number(waveId_)}};
}

QCoro::Task<bool> WaveDetailController::rereadQuietly() {
  // Passes on the cubit's answer, which is false when the quiet read failed.
  co_return co_await cubit_->rereadDetail(waveId_);
}

void WaveDetailController::refresh() {
  // Started without being awaited; the name labels the detached task.
  detached(cubit_->refreshDetail(waveId_), QStringLiteral("WaveCubit::refreshDetail"));
}

QCoro::Task<void> WaveDetailController::runConfirmed() {
  UiSteps* ui = ui_;
  // With no UiSteps no question can be asked, so nothing runs; a disabled run is never asked
  // about.
  if (!ui || !runEnabled()) co_return;
  CoGuard guard(this);
  // The wave the question names, whatever the page shows once it is answered.
  const qint64 id = waveId_;
  ConfirmRequest request{S::of().waveRunTitle(waveNumber()), S::of().waveRunConfirm(), {}, {}};
  const bool confirmed = co_await ui->confirm(std::move(request));
  // During the dialog the controller may be destroyed (guard) or the page closed; either case, or
  // a declined question, ends without running.
  if (!guard || !confirmed || isClosed()) co_return;
  co_await cubit_->run(id);
}

QCoro::Task<void> WaveDetailController::cancelConfirmed() {
  UiSteps* ui = ui_;
  if (!ui || !cancelEnabled()) co_return;
  CoGuard guard(this);
  const qint64 id = waveId_;
  ConfirmRequest request{
      S::of().waveCancelWaveTitle(waveNumber()), S::of().waveCancelConfirm(), {}, {}};
  const bool confirmed = co_await ui->confirm(std::move(request));
  if (!guard || !confirmed || isClosed()) co_return;
  // The cubit publishes the cancel's outcome itself, and it reaches the page as a raised message
  // key.
  co_await cubit_->cancel(id);
}

void WaveDetailController::confirmRun() {
  detached(runConfirmed(), QStringLiteral("wave run"));
}

void WaveDetailController::confirmCancel() {
  detached(cancelConfirmed(), QStringLiteral("wave cancel"));
}

void WaveDetailController::openMember(int row) {
  // A missing navigator or a row outside the model is ignored; the member's picking number selects
  // the outbound location.
  if (!go_ || row < 0 || row >= members_.count()) return;
  go_(outboundLocation(members_.rows().at(row).number));
}
