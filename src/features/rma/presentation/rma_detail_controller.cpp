/*
 * Drives the return detail page over an RmaCubit: each change of the cubit's state rebuilds the
 * line model from the shown return and the form's per-line entries. Receive and settle run one at
 * a time. Each checks the form, builds drafts, picks an idempotency key from a text fingerprint of
 * those drafts, awaits the cubit, and hands the resulting state to afterStep. afterStep treats the
 * step as done, as done but unreadable, or as refused. A refused step's text is caught by the
 * stateChanged handler, because the cubit replaces the failure with the restored detail before the
 * await returns.
 */
#include "features/rma/presentation/rma_detail_controller.h"

#include <QUuid>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/input/whole_number.h"
#include "core/repositories/warehouse_locations.h"
#include "features/rma/presentation/rma_rules.h"
#include "l10n/s.h"

namespace {

QString draftsText(const QList<RmaReceiveLineDraft>& drafts) {
  QStringList parts;
  for (const RmaReceiveLineDraft& d : drafts)
    parts << QStringLiteral("%1:%2:%3").arg(d.rmaLineId).arg(d.quantity).arg(int(d.qcStatus));
  return parts.join(QLatin1Char(';'));
}

QString draftsText(const QList<RmaSettleLineDraft>& drafts) {
  QStringList parts;
  for (const RmaSettleLineDraft& d : drafts)
    parts << QStringLiteral("%1:%2:%3:%4")
                 .arg(d.rmaLineId)
                 .arg(d.quantity)
                 .arg(int(d.disposition))
                 .arg(d.targetLocationId ? QString::number(*d.targetLocationId) : QString());
  return parts.join(QLatin1Char(';'));
}

}  // namespace

RmaDetailController::RmaDetailController(std::unique_ptr<RmaCubit> cubit, QObject* parent)
    : StateHolder(parent), cubit_(std::move(cubit)) {
  // The rows are rebuilt before the page is told, so the model and the properties agree when QML
  // reads them.
  connect(cubit_.get(), &StateHolder::stateChanged, this, [this] {
    // A failed step is followed at once by the return as it was: its text is kept here.
    if (const auto* failure = std::get_if<RmaFailureState>(&cubit_->state()))
      lastFailure_ = failure->message;
    rebuild();
    Q_EMIT stateChanged();
  });
  // Labels and notes are translated when read, so a language switch only needs the properties read
  // again.
  connect(&S::of(), &S::languageChanged, this, &StateHolder::stateChanged);
}

RmaDetailController::~RmaDetailController() {
  RmaDetailController::close();
}

void RmaDetailController::close() {
  cubit_->close();
  StateHolder::close();
}

// Null unless the cubit shows a plain detail; loading, failure and a success not yet cleared all
// give null, which the getters below treat as nothing to show.
const RmaDetailReady* RmaDetailController::detail() const {
  return std::get_if<RmaDetailReady>(&cubit_->state());
}

PagePhase::Kind RmaDetailController::body() const {
  if (detail()) return PagePhase::Ready;
  // A failure shows as such only once open or afterStep has stored its text in failureText_; until
  // then the page stays in Loading.
  if (std::holds_alternative<RmaFailureState>(cubit_->state()) && !failureText_.isEmpty())
    return PagePhase::Failure;
  // Loading, and the moment a success waits to be cleared.
  return PagePhase::Loading;
}

QString RmaDetailController::number() const {
  return detail() ? detail()->rma.rmaNumber : QString();
}

QString RmaDetailController::subtitle() const {
  return detail() ? rma_rules::headerSubtitle(detail()->rma) : QString();
}

bool RmaDetailController::offersReceive() const {
  return detail() && rma_rules::offersReceive(detail()->rma.statusWire());
}

bool RmaDetailController::offersSettle() const {
  return detail() && rma_rules::offersSettle(detail()->rma.statusWire());
}

QStringList RmaDetailController::dispositionLabels() const {
  QStringList labels;
  for (RmaDisposition d : rma_rules::dispositions()) labels << rma_rules::dispositionLabel(d);
  return labels;
}

// A row's target picker stores positions in this list, so rebuild and setTarget must read it the
// same way to map positions to location ids.
QList<RmaLocationInfo> RmaDetailController::targets() const {
  if (!detail()) return {};
  return warehouse_locations::offered(detail()->locations, detail()->rma.warehouseCode);
}

QStringList RmaDetailController::targetNames() const {
  QStringList names;
  for (const RmaLocationInfo& location : targets()) names << location.name;
  return names;
}

QString RmaDetailController::targetsNote() const {
  // detail() cannot be null past this check, because offersSettle requires it.
  if (!offersSettle() || !targets().isEmpty()) return {};
  return S::of().rmaNoLocations(detail()->rma.warehouseCode);
}

// Row indices from QML are mapped through the model's current rows; an index out of range gives
// nothing and the setters ignore it.
std::optional<qint64> RmaDetailController::lineIdAt(int row) const {
  if (row < 0 || row >= lines_.count()) return std::nullopt;
  return lines_.rows().at(row).line.id;
}

void RmaDetailController::rebuild() {
  const RmaDetailReady* shown = detail();
  if (!shown) {
    // The last lines stay while something loads, so the fields keep what was typed.
    if (!std::holds_alternative<RmaLoading>(cubit_->state()) &&
        !std::holds_alternative<RmaActionSuccess>(cubit_->state()))
      lines_.setRows({});
    return;
  }
  const QList<RmaLocationInfo> offered = targets();
  const QList<RmaDisposition> dispositions = rma_rules::dispositions();
  QList<RmaLineRow> rows;
  for (const RmaLineInfo& line : shown->rma.lines) {
    RmaLineRow row;
    row.line = line;
    row.receiveQty = form_.receiveQty(line.id);
    row.settleQty = form_.settleQty(line.id);
    row.qcFail = form_.qcFail(line.id);
    // Position in rma_rules::dispositions(), the order the labels come in; -1 when the list lacks
    // it.
    row.dispositionIndex = int(dispositions.indexOf(form_.disposition(line.id)));
    // The stored location id becomes a position again; a location no longer offered leaves
    // targetIndex untouched while the form keeps the id.
    if (const std::optional<qint64> target = form_.target(line.id)) {
      for (int i = 0; i < offered.size(); ++i)
        if (offered.at(i).id == *target) row.targetIndex = i;
    }
    rows.append(row);
  }
  lines_.setRows(rows);
}

void RmaDetailController::setReceiveQty(int row, const QString& text) {
  // Entries are stored by line id, not row, so they follow their line across re-reads.
  if (auto id = lineIdAt(row)) {
    form_.setReceiveQty(*id, text);
    rebuild();
  }
}

void RmaDetailController::setSettleQty(int row, const QString& text) {
  if (auto id = lineIdAt(row)) {
    form_.setSettleQty(*id, text);
    rebuild();
  }
}

void RmaDetailController::setQcFail(int row, bool fail) {
  if (auto id = lineIdAt(row)) {
    form_.setQcFail(*id, fail);
    rebuild();
  }
}

void RmaDetailController::setDisposition(int row, int index) {
  const QList<RmaDisposition> dispositions = rma_rules::dispositions();
  // An index outside the dispositions leaves the form as it is.
  if (index < 0 || index >= dispositions.size()) return;
  if (auto id = lineIdAt(row)) {
    form_.setDisposition(*id, dispositions.at(index));
    rebuild();
  }
}

void RmaDetailController::setTarget(int row, int index) {
  const QList<RmaLocationInfo> offered = targets();
  if (auto id = lineIdAt(row)) {
    // Any index outside the offered list, such as -1, removes the line's location.
    form_.setTarget(*id, index >= 0 && index < offered.size()
                             ? std::optional<qint64>(offered.at(index).id)
                             : std::nullopt);
    rebuild();
  }
}

QString RmaDetailController::keyFor(std::optional<PendingKey>& pending, const QString& drafts) {
  // A fresh UUID is made when no key is kept or the fingerprint differs. Sending the same drafts
  // again, for example after a time-out, reuses the key. afterStep drops it once the step counts
  // as done.
  if (!pending || pending->drafts != drafts)
    pending = PendingKey{QUuid::createUuid().toString(QUuid::WithoutBraces), drafts};
  return pending->key;
}

void RmaDetailController::submitReceive() {
  // Started without awaiting; the task's own checks decide whether anything is sent.
  detached(receiveTask(), QStringLiteral("return receipt"));
}

void RmaDetailController::submitSettle() {
  detached(settleTask(), QStringLiteral("return settlement"));
}

void RmaDetailController::retry() {
  // Only a return already opened is fetched again, and never during a step or after close.
  if (isClosed() || acting() || rmaId_ <= 0) return;
  detached(open(rmaId_), QStringLiteral("return detail"));
}

QCoro::Task<void> RmaDetailController::open(qint64 id) {
  CoGuard guard(this);
  // The id is kept for retry, and the old failure text is cleared so body shows Loading rather
  // than the previous failure.
  rmaId_ = id;
  failureText_.clear();
  Q_EMIT stateChanged();
  co_await cubit_->openById(id);
  // Ends here if the controller was destroyed or closed during the fetch; a successful fetch needs
  // nothing more, since the stateChanged handler has already rebuilt.
  if (!guard || isClosed()) co_return;
  if (const auto* failure = std::get_if<RmaFailureState>(&cubit_->state())) {
    failureText_ = failure->message;
    raiseMessage(failure->message, MessageKind::Error);
    Q_EMIT stateChanged();
  }
}

QCoro::Task<void> RmaDetailController::receiveTask() {
  const RmaDetailReady* shown = detail();
  if (!shown || acting() || isClosed()) co_return;
  // Any one oversized line stops the whole receipt with a message, rather than the drafts quietly
  // leaving it out.
  if (form_.tooLarge(shown->rma, false)) {
    raiseMessage(S::of().amountTooLarge(input::kAmountLimit), MessageKind::Error);
    co_return;
  }
  const QList<RmaReceiveLineDraft> drafts = form_.receiveDrafts(shown->rma);
  // Nothing typed means nothing is sent and no message is shown.
  if (drafts.isEmpty()) co_return;
  // Copied before the await, because `shown` points into the cubit's state, which the step
  // replaces.
  const qint64 rmaId = shown->rma.id;
  const QString key = keyFor(receiveKey_, draftsText(drafts));
  CoGuard guard(this);
  // Published before the await so both buttons are disabled at once; lastFailure_ is reset so only
  // this step's failure is reported.
  running_ = Step::receive;
  lastFailure_.reset();
  Q_EMIT stateChanged();
  co_await cubit_->receive(rmaId, drafts, key);
  // running_ is cleared only while the controller still exists.
  if (!guard) co_return;
  running_.reset();
  afterStep(receiveKey_);
}

QCoro::Task<void> RmaDetailController::settleTask() {
  const RmaDetailReady* shown = detail();
  if (!shown || acting() || isClosed()) co_return;
  if (form_.tooLarge(shown->rma, true)) {
    raiseMessage(S::of().amountTooLarge(input::kAmountLimit), MessageKind::Error);
    co_return;
  }
  QList<qint64> offered;
  // The form rejects a restock location that is not among these ids.
  for (const RmaLocationInfo& location : targets()) offered << location.id;
  const RmaDetailForm::SettleDrafts drafts = form_.settleDrafts(shown->rma, offered);
  // One restock line without a usable location stops the whole settlement with a warning; nothing
  // partial is sent.
  if (drafts.problem == RmaDetailForm::SettleProblem::locationRequired) {
    // With nothing to choose from, asking for a choice would not say why.
    raiseMessage(offered.isEmpty() ? targetsNote() : S::of().rmaSettleLocationRequired(),
                 MessageKind::Warning);
    co_return;
  }
  if (drafts.lines.isEmpty()) co_return;
  const qint64 rmaId = shown->rma.id;
  const QString key = keyFor(settleKey_, draftsText(drafts.lines));
  CoGuard guard(this);
  running_ = Step::settle;
  lastFailure_.reset();
  Q_EMIT stateChanged();
  co_await cubit_->settle(rmaId, drafts.lines, key);
  if (!guard) co_return;
  running_.reset();
  afterStep(settleKey_);
}

void RmaDetailController::afterStep(std::optional<PendingKey>& pending) {
  if (isClosed()) return;
  const RmaState& state = cubit_->state();
  std::optional<QString> done;
  if (const auto* success = std::get_if<RmaActionSuccess>(&state)) done = success->message;
  const auto* failure = std::get_if<RmaFailureState>(&state);
  // completedAction holds the success key act passes when the step went through but the re-read
  // failed, so this also counts as done.
  if (failure && failure->completedAction) done = failure->completedAction;
  if (done) {
    // Dropping the key makes the next identical submission a new request; verdicts, dispositions
    // and locations stay.
    pending.reset();
    form_.clearQuantities();
    raiseMessage(S::of().byKey(*done), MessageKind::Success);
    if (failure) {
      // The step went through; the return could not be read again: say so, with a retry.
      failureText_ = failure->message;
    } else {
      // Turns the success into a plain detail, taking body from Loading back to Ready.
      cubit_->clearMessage();
    }
  } else if (lastFailure_) {
    // Refused or not answered: the return shows as it was, with what was typed.
    raiseMessage(*lastFailure_, MessageKind::Error);
  }
  rebuild();
  Q_EMIT stateChanged();
}
