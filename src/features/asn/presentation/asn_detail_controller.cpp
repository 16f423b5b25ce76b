#include "features/asn/presentation/asn_detail_controller.h"

#include <QPointer>

#include "api/app/service/v1/arrival_match.h"
#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "core/errors/saved_for_later.h"
#include "core/widgets/ui_steps.h"
#include "features/asn/domain/asn_failure.h"
#include "features/asn/domain/asn_repository.h"
#include "features/asn/presentation/asn_forms.h"
#include "features/asn/presentation/asn_presentation.h"
#include "features/asn/presentation/asn_rules.h"
#include "l10n/s.h"

namespace {

const QString kSheetName = QStringLiteral("asn.sheet");

// The detail's text of a failure key: the failures an action meets have their own, anything
// else reads as the unknown failure.
QString detailFailureText(const QString& key) {
  static const QStringList own{QStringLiteral("asnInvalidInput"), QStringLiteral("asnUnauthorized"),
                               QStringLiteral("asnNetwork"), QStringLiteral("asnQueuedOffline"),
                               SavedForLater::serverUnavailableKey()};
  return S::of().byKey(own.contains(key) ? key : QStringLiteral("asnUnknown"));
}

// The sheet's submission on the page's controller, while it is there. Plain parameters: the
// closure of the lambda that calls it may go before the call ends.
QCoro::Task<AsnSheetModel::Outcome> submitThrough(QPointer<AsnDetailController> controller,
                                                  AsnInfo asn, AsnSheetModel::Drafts drafts) {
  if (!controller) co_return AsnSheetModel::Outcome::refused;
  co_return co_await controller->submit(std::move(asn), std::move(drafts));
}

}  // namespace

AsnDetailController::AsnDetailController(std::unique_ptr<AsnCubit> cubit, AsnRepository& repository,
                                         UiSteps* ui, qint64 id, AsnQueueReading queueReading,
                                         std::unique_ptr<OneShotTimer> highlightTimer,
                                         QObject* parent)
    : StateHolder(parent),
      cubit_(std::move(cubit)),
      repository_(repository),
      ui_(ui),
      id_(id),
      queueReading_(std::move(queueReading)),
      highlightTimer_(std::move(highlightTimer)) {
  connect(cubit_.get(), &StateHolder::stateChanged, this, &AsnDetailController::rebuild);
  connect(cubit_.get(), &StateHolder::messageRaised, this, &StateHolder::messageRaised);
  connect(cubit_.get(), &StateHolder::recordsRead, this, &StateHolder::recordsRead);
  connect(&S::of(), &S::languageChanged, this, &StateHolder::stateChanged);
  connect(highlightTimer_.get(), &OneShotTimer::timeout, this, [this] { setHighlight(0); });
  rebuild();
}

AsnDetailController::~AsnDetailController() {
  AsnDetailController::close();
}

void AsnDetailController::showWaiting(const QList<QueuedOperation>& waiting) {
  queued_ = waiting;
  rebuild();
}

std::optional<WaitingRecords> AsnDetailController::waitingRecords() const {
  WaitingRecords records{QStringLiteral("asnId"), {}};
  if (shown_) records.values.insert(QString::number(shown_->id));
  return records;
}

bool AsnDetailController::concerns(const QueuedOperation& settled) const {
  return !queueReading_.concerns || queueReading_.concerns(settled.kind, settled.payload, id_);
}

bool AsnDetailController::mayReread() const {
  return !cubit_->busy();
}

QCoro::Task<bool> AsnDetailController::rereadQuietly() {
  CoGuard guard(this);
  // What the same action online reads after it: the notice, and then its matches.
  const bool read = co_await cubit_->rereadDetail(id_);
  if (!guard) co_return true;
  if (!read) co_return false;
  if (isClosed() || !shown_) co_return true;
  const std::optional<QString> failure = co_await readMatches(shown_->id);
  // The matches shown stay; their failure is told as the notice's would be (by the queue's
  // watch).
  co_return !guard || !failure;
}

bool AsnDetailController::leftBeyondWaiting(bool putaway) const {
  if (!shown_) return false;
  // Nothing of the notice waits: the action is offered as the status says.
  if (putaway ? waiting_.putaway.isEmpty() : waiting_.received.isEmpty()) return true;
  return putaway ? !asn_forms::putawayLines(*shown_, waiting_).isEmpty()
                 : !asn_forms::receivableLines(*shown_, waiting_).isEmpty();
}

void AsnDetailController::close() {
  highlightTimer_->stop();
  cubit_->close();
  StateHolder::close();
}

PagePhase::Kind AsnDetailController::body() const {
  if (shown_) return PagePhase::Ready;
  if (std::holds_alternative<AsnFailureState>(cubit_->state())) return PagePhase::Failure;
  return PagePhase::Loading;
}

QString AsnDetailController::failureText() const {
  const auto* failure = std::get_if<AsnFailureState>(&cubit_->state());
  return failure ? detailFailureText(failure->message) : QString();
}

QString AsnDetailController::statusLabel() const {
  return shown_ ? asn_presentation::statusLook(shown_->status).text : QString();
}

QColor AsnDetailController::statusColor() const {
  return shown_ ? asn_presentation::statusLook(shown_->status).colour : QColor();
}

QString AsnDetailController::headerInfo() const {
  if (!shown_) return {};
  const S& s = S::of();
  return s.asnWarehouse() + QStringLiteral(": ") + shown_->warehouseCode + QChar(0x3000) +
         s.asnPartner() + QStringLiteral(": ") + shown_->partnerCode;
}

bool AsnDetailController::canReceive() const {
  return shown_ && !cubit_->busy() && asn_rules::actionsFor(shown_->status).receive &&
         leftBeyondWaiting(false);
}

bool AsnDetailController::canPutaway() const {
  return shown_ && !cubit_->busy() && asn_rules::actionsFor(shown_->status).putaway &&
         leftBeyondWaiting(true);
}

bool AsnDetailController::canDeclare() const {
  return shown_ && !cubit_->busy() && asn_rules::actionsFor(shown_->status).declare;
}

void AsnDetailController::rebuild() {
  const AsnState& state = cubit_->state();
  const bool wasIdle = idleShown_;
  idleShown_ = false;
  if (const auto* ready = std::get_if<AsnDetailReady>(&state)) {
    shown_ = ready->asn;
    idleShown_ = !ready->busy;
    // Once per notice shown: after a load or an action, not after a message was cleared.
    if (idleShown_ && !wasIdle) detached(showMatches(ready->asn.id), QStringLiteral("matches"));
  } else {
    shown_.reset();
  }
  waiting_ = shown_ && queueReading_.waitingFor ? queueReading_.waitingFor(queued_, shown_->id)
                                                : AsnWaiting{};
  QList<AsnLineRow> rows;
  if (shown_)
    for (const AsnLineInfo& line : shown_->lines)
      rows << AsnLineRow{line, line.id == highlighted_, waiting_.receivedOn(line.id),
                         waiting_.putawayOn(line.id)};
  lines_.setRows(rows);
  if (!shown_ && !matches_.isEmpty()) {
    matches_.clear();
    Q_EMIT matchesChanged();
  }
  Q_EMIT stateChanged();
}

QCoro::Task<void> AsnDetailController::showMatches(qint64 asnId) {
  // After a load or an action the notice's own outcome is what is told; matches that cannot be
  // read stay as they were shown.
  co_await readMatches(asnId);
}

QCoro::Task<std::optional<QString>> AsnDetailController::readMatches(qint64 asnId) {
  CoGuard guard(this);
  const RequestGenerations::Ticket ticket = matchReads_.begin();
  Outcome<QList<ArrivalMatchInfo>> found =
      co_await outcomeOf(repository_.listArrivalMatches(asnId));
  // An unexpected failure is logged, also when a newer read took its place.
  const std::optional<QString> failure =
      found.failed() ? std::optional(AsnCubit::messageKeyOf(found.error())) : std::nullopt;
  if (!guard || !matchReads_.isNewest(ticket)) co_return std::nullopt;
  if (failure) co_return failure;
  QVariantList rows;
  for (const ArrivalMatchInfo& match : *found) {
    if (!match.confirmed) continue;
    rows.append(QVariantMap{
        {QStringLiteral("text"), match.pickingNumber + QStringLiteral(" · ") + match.skuCode},
        {QStringLiteral("quantity"), QStringLiteral("× ") + QString::number(match.matchedQty)}});
  }
  if (rows == matches_) co_return std::nullopt;
  matches_ = rows;
  Q_EMIT matchesChanged();
  co_return std::nullopt;
}

void AsnDetailController::reload() {
  if (isClosed()) return;
  detached(cubit_->refreshDetail(id_), QStringLiteral("notice detail load"));
}

void AsnDetailController::setHighlight(qint64 lineId) {
  if (highlighted_ == lineId) return;
  highlighted_ = lineId;
  rebuild();
}

void AsnDetailController::locate(const QString& text) {
  const QString sku = text.trimmed();
  if (sku.isEmpty() || isClosed()) return;
  const auto* ready = std::get_if<AsnDetailReady>(&cubit_->state());
  if (!ready) return;
  for (int i = 0; i < ready->asn.lines.size(); ++i) {
    if (ready->asn.lines.at(i).skuCode != sku) continue;
    setHighlight(ready->asn.lines.at(i).id);
    // Armed anew: a newer locate keeps its line for its own 3 seconds.
    highlightTimer_->start(kHighlightTime);
    Q_EMIT locateRequested(i);
    return;
  }
  raiseMessage(S::of().lookupMiss(), MessageKind::Warning);
}

void AsnDetailController::openReceive() {
  if (canReceive()) detached(sheetTask(AsnSheetModel::Receive), QStringLiteral("receive sheet"));
}

void AsnDetailController::openPutaway() {
  if (canPutaway()) detached(sheetTask(AsnSheetModel::Putaway), QStringLiteral("putaway sheet"));
}

void AsnDetailController::openDeclare() {
  if (canDeclare()) detached(sheetTask(AsnSheetModel::Declare), QStringLiteral("declare sheet"));
}

QCoro::Task<void> AsnDetailController::sheetTask(AsnSheetModel::Kind kind) {
  if (!ui_ || !shown_) co_return;
  CoGuard guard(this);
  const AsnInfo asn = *shown_;
  AsnCubit* cubit = cubit_.get();
  AsnSheetModel::LocationSource locations;
  if (kind == AsnSheetModel::Putaway)
    locations = [cubit, warehouse = asn.warehouseCode] { return cubit->listLocations(warehouse); };
  QPointer<AsnDetailController> self(this);
  AsnSheetModel model(
      kind, asn,
      [self, asn](AsnSheetModel::Drafts drafts) {
        return submitThrough(self, asn, std::move(drafts));
      },
      std::move(locations), waiting_);
  connect(&model, &AsnSheetModel::messageRaised, this,
          [this](const QString& text) { raiseMessage(text, MessageKind::Warning); });
  const S& s = S::of();
  QString title = kind == AsnSheetModel::Receive   ? s.asnReceiveTitle(asn.number)
                  : kind == AsnSheetModel::Putaway ? s.asnPutawayTitle(asn.number)
                                                   : s.asnDeclareConfirm();
  QString name = kSheetName;
  co_await ui_->sheet(std::move(name), std::move(title), &model);
}

QCoro::Task<AsnSheetModel::Outcome> AsnDetailController::submit(AsnInfo asn,
                                                                AsnSheetModel::Drafts drafts) {
  CoGuard guard(this);
  AsnCubit* cubit = cubit_.get();
  bool done = false;
  if (auto* receipt = std::get_if<QList<ReceiveLineDraft>>(&drafts)) {
    done = co_await cubit->receive(asn.id, *receipt);
  } else if (auto* putaway = std::get_if<QList<PutawayLineDraft>>(&drafts)) {
    QList<PutawayLineDraft> lines = *putaway;
    done = co_await cubit->putaway(asn.id, std::move(lines));
  } else if (auto* names = std::get_if<QList<DeclareNameLine>>(&drafts)) {
    QList<DeclareNameLine> lines = *names;
    co_await cubit->confirmDeclareNames(asn.id, std::move(lines));
    if (!guard) co_return AsnSheetModel::Outcome::done;
    // Refused: the notice is shown again with the failure's message. A failure state means the
    // names were taken and only the notice after them could not be read.
    const auto* ready = std::get_if<AsnDetailReady>(&cubit->state());
    done = !(ready && ready->message);
  }
  if (done) {
    // The serial numbers of the receipt follow it from the offline queue, which the repository
    // stored them in with it; a registration refused there is told as the queue's warning.
    if (guard) {
      const S& s = S::of();
      if (std::holds_alternative<QList<ReceiveLineDraft>>(drafts))
        raiseMessage(s.asnReceiveSuccess(), MessageKind::Success);
      else if (std::holds_alternative<QList<PutawayLineDraft>>(drafts))
        raiseMessage(s.asnPutawaySuccess(), MessageKind::Success);
    }
    co_return AsnSheetModel::Outcome::done;
  }
  if (!guard) co_return AsnSheetModel::Outcome::refused;
  // Stored offline, the sheet's work is done; refused, it keeps the input for another try.
  const auto* ready = std::get_if<AsnDetailReady>(&cubit->state());
  if (ready && (ready->message == AsnQueuedOfflineFailure().messageKey() ||
                ready->message == SavedForLater::serverUnavailableKey()))
    co_return AsnSheetModel::Outcome::queued;
  co_return AsnSheetModel::Outcome::refused;
}
