/*
 * Flattens the OutboundCubit's state for QML and adds what belongs to the page alone: the scan
 * text, the highlighted product code, the table's state filter and the sheets being prepared. Each
 * cubit state change rebuilds the three list models (the working picking's moves, the recent
 * pickings, and the recent pickings filtered by state), re-emits stateChanged and raises the
 * cubit's one-shot message. User entry points start cubit coroutines detached, without waiting for
 * them. The queue-follower overrides report which of the working picking's actions wait in the
 * offline queue, and re-read through the cubit once one of them settles.
 */
#include "features/outbound/presentation/outbound_page_controller.h"

#include <QPointer>

#include "core/async/detached.h"
#include "core/outbox/outbox_drop_notice.h"
#include "core/outbox/staged_call.h"
#include "features/outbound/presentation/outbound_messages.h"
#include "features/outbound/presentation/picking_state.h"
#include "l10n/s.h"

namespace ocr = outbound_card_rules;

OutboundPageController::OutboundPageController(std::unique_ptr<OutboundCubit> cubit,
                                               OutboundPageParts parts, QObject* parent)
    : StateHolder(parent),
      cubit_(std::move(cubit)),
      parts_(std::move(parts)),
      moves_(new OutboundMovesModel(this)),
      recent_(new OutboundRecentModel(this)),
      tableRows_(new OutboundRecentModel(this)) {
  // Rebuilds the models before QML is told, so bindings never read rows from the previous state.
  connect(cubit_.get(), &StateHolder::stateChanged, this, &OutboundPageController::holderChanged);
  connect(cubit_.get(), &StateHolder::recordsRead, this, &StateHolder::recordsRead);
  // Row texts and chip labels come from the current language, so both are rebuilt;
  // filterChipsChanged is needed because the chips have their own notify signal.
  connect(&S::of(), &S::languageChanged, this, [this] {
    refreshViews();
    if (isClosed()) return;
    Q_EMIT filterChipsChanged();
    Q_EMIT stateChanged();
  });
}

void OutboundPageController::start(const QVariantMap& queryParameters) {
  // The look-up does not wait for the recent list; the two run side by side.
  detached(cubit_->load(), QStringLiteral("outbound load"));
  lookUpQuery(queryParameters);
}

void OutboundPageController::lookUpQuery(const QVariantMap& queryParameters) {
  // The number is shown in the scan field before the look-up starts, so the field tells what is
  // being looked up.
  const auto number = ocr::openingNumber(queryParameters);
  if (!number || isClosed()) return;
  scanText_ = *number;
  Q_EMIT stateChanged();
  detached(cubit_->lookupByNumber(*number), QStringLiteral("outbound look-up"));
}

OutboundPhotoParts OutboundPageController::photoParts() {
  OutboundPhotoParts photos = parts_.photos;
  // The flows copy their parts and may outlive the page.
  QPointer<OutboundPageController> self(this);
  photos.toast = [self](const QString& key) {
    if (self) self->tell(S::of().byKey(key));
  };
  photos.hideToast = [self] {
    if (self) self->hideMessage();
  };
  return photos;
}

void OutboundPageController::close() {
  // Closing the cubit first stops its running coroutines from publishing into a page that is going
  // away.
  cubit_->close();
  StateHolder::close();
}

void OutboundPageController::holderChanged() {
  if (isClosed()) return;
  refreshViews();
  Q_EMIT stateChanged();
  const auto* ready = std::get_if<OutboundReady>(&cubit_->state());
  if (ready && ready->message) {
    // The key is copied before clearMessage changes the cubit's state. The re-entrant
    // holderChanged that follows finds no message, so each key is raised only once.
    const QString key = *ready->message;
    cubit_->clearMessage();
    const QString textKey = ocr::messageTextKey(key);
    // The kind is chosen from the text key, not from the raw key, so a remapped key is coloured as
    // its text is.
    raiseMessage(S::of().byKey(textKey), outbound_messages::messageKind(textKey));
  }
}

void OutboundPageController::refreshViews() {
  if (isClosed()) return;
  QList<OutboundMoveRow> rows;
  if (const auto picking = working()) {
    for (int i = 0; i < picking->moves.size(); ++i) {
      const OutboundMove& move = picking->moves.at(i);
      // The row keeps its index among the moves and is highlighted only while a code is
      // highlighted and matches the move's product code.
      rows.append({i, move, highlighted_ && move.productCode == *highlighted_});
    }
  }
  moves_->setRows(rows);
  const auto* ready = std::get_if<OutboundReady>(&cubit_->state());
  const QList<OutboundPicking> all = ready ? ready->recent : QList<OutboundPicking>();
  recent_->setRows(all);
  // `filtered` gets nullopt when no filter is set, which means all states.
  tableRows_->setRows(ocr::filtered(all, filter_));
}

std::optional<OutboundPicking> OutboundPageController::working() const {
  const auto* ready = std::get_if<OutboundReady>(&cubit_->state());
  return ready ? ready->working : std::nullopt;
}

bool OutboundPageController::loading() const {
  return std::holds_alternative<OutboundLoading>(cubit_->state());
}

void OutboundPageController::setScanText(const QString& text) {
  if (text == scanText_) return;
  scanText_ = text;
  if (!isClosed()) Q_EMIT stateChanged();
}

QString OutboundPageController::workingNumber() const {
  const auto picking = working();
  return picking ? picking->pickingNumber : QString();
}

QString OutboundPageController::workingState() const {
  const auto picking = working();
  return picking ? picking->state : QString();
}

QString OutboundPageController::workingConsignee() const {
  const auto picking = working();
  return picking ? ocr::consigneeText(*picking) : QString();
}

bool OutboundPageController::locked() const {
  const auto* ready = std::get_if<OutboundReady>(&cubit_->state());
  if (!ready) return true;
  // Only what runs for the picking on the card, or a look-up that may replace it, holds it.
  return ready->working ? ready->busyFor(ready->working->id) : ready->busy;
}

QVariantList OutboundPageController::buttons() const {
  const auto picking = working();
  if (!picking) return {};
  const ocr::CardButtons b = ocr::cardButtons(*picking, locked());
  const auto* ready = std::get_if<OutboundReady>(&cubit_->state());
  // The cubit names the action that runs for this picking as the card's buttons are named.
  const QString running = ready ? ready->runningFor(picking->id) : QString();
  // Running keys are "<id> <name>", e.g. "42 pack", the same keys preparing() begins. A button
  // without a name (photo, carton photos, serial capture, view photos) never shows as running.
  const QString prefix = QString::number(picking->id) + QLatin1Char(' ');
  const auto entry = [this, &running, &prefix](const ocr::ButtonRule& r, const QString& name = {}) {
    const bool runs = !name.isEmpty() && (name == running || preparing_.isRunning(prefix + name));
    return QVariantMap{{QStringLiteral("shown"), r.shown},
                       {QStringLiteral("enabled"), r.enabled},
                       {QStringLiteral("running"), runs}};
  };
  // In the order of Action.
  return {entry(b.confirm, QStringLiteral("confirm")),
          entry(b.validate, QStringLiteral("validate")),
          entry(b.pick, QStringLiteral("pick")),
          entry(b.check, QStringLiteral("check")),
          entry(b.pack, QStringLiteral("pack")),
          entry(b.photo),
          entry(b.cartonPhotos),
          entry(b.captureSn),
          entry(b.viewPhotos),
          entry(b.cancel, QStringLiteral("cancel"))};
}

std::optional<InFlight::Scope> OutboundPageController::preparing(Action action) {
  // Kept by the picking the sheet is made for, as the cubit keeps its actions.
  const auto picking = working();
  const QString prefix = (picking ? QString::number(picking->id) : QString()) + QLatin1Char(' ');
  // Check and Pack are keyed by the names buttons() looks for, so their buttons show progress
  // while their sheets get ready. Other actions are keyed by their enum number, e.g. "42 5" for
  // Photo, which no button reads. With no working picking the prefix is a lone space.
  if (action == Check) return preparing_.tryBegin(prefix + QStringLiteral("check"));
  if (action == Pack) return preparing_.tryBegin(prefix + QStringLiteral("pack"));
  return preparing_.tryBegin(prefix + QString::number(int(action)));
}

QString OutboundPageController::workingWaiting() const {
  const auto picking = working();
  if (!picking) return {};
  // Empty when nothing queued names this picking's id.
  return outboxWaitingText(outbox_staging::kindsWaitingFor(waiting_, picking->id));
}

void OutboundPageController::showWaiting(const QList<QueuedOperation>& waiting) {
  waiting_ = waiting;
  if (!isClosed()) Q_EMIT stateChanged();
}

std::optional<WaitingRecords> OutboundPageController::waitingRecords() const {
  // Only the picking being worked shows what waits for it.
  WaitingRecords records{QStringLiteral("id"), {}};
  // Always returns a value; with no working picking its set of ids is empty, so no record shows as
  // waiting.
  if (const auto picking = working()) records.values.insert(QString::number(picking->id));
  return records;
}

bool OutboundPageController::concerns(const QueuedOperation& settled) const {
  // The list shows every picking's state, whichever picking the operation named.
  return settled.kind.startsWith(QLatin1String("outbound."));
}

QCoro::Task<bool> OutboundPageController::rereadQuietly() {
  const auto picking = working();
  // The id is taken when the re-read starts; the cubit decides whether the answer still belongs on
  // the card.
  co_return co_await cubit_->rereadQuietly(picking ? std::optional(picking->id) : std::nullopt);
}

void OutboundPageController::setFilter(const QString& state) {
  // An empty string and nullopt are the same filter; an unchanged filter returns early, without
  // rebuilding the table.
  const std::optional<QString> next =
      state.isEmpty() ? std::nullopt : std::optional<QString>(state);
  if (next == filter_) return;
  filter_ = next;
  refreshViews();
  if (!isClosed()) Q_EMIT stateChanged();
}

QVariantList OutboundPageController::filterChips() const {
  QVariantList chips;
  for (const ocr::FilterChip& chip : ocr::filterChips())
    chips.append(QVariantMap{{QStringLiteral("value"), chip.value},
                             {QStringLiteral("label"), S::of().byKey(chip.labelKey)}});
  return chips;
}

QString OutboundPageController::stateText(const QString& state) const {
  return picking_state::text(state);
}

QColor OutboundPageController::stateColour(const QString& state) const {
  return StatusPalette::of(picking_state::look(state).colour);
}

void OutboundPageController::submitScan() {
  const auto number = ocr::scannedNumber(scanText_);
  // The field is emptied even when the text held no number.
  scanText_.clear();
  if (!isClosed()) Q_EMIT stateChanged();
  if (number) detached(cubit_->lookupByNumber(*number), QStringLiteral("outbound look-up"));
}

void OutboundPageController::openRecent(int row) {
  // Indexes must fall inside the model's current rows; an out-of-range row does nothing.
  if (row < 0 || row >= recent_->count()) return;
  detached(cubit_->lookupByNumber(recent_->rows().at(row).pickingNumber),
           QStringLiteral("outbound look-up"));
}

void OutboundPageController::openTableRow(int row) {
  if (row < 0 || row >= tableRows_->count()) return;
  detached(cubit_->lookupByNumber(tableRows_->rows().at(row).pickingNumber),
           QStringLiteral("outbound look-up"));
}

void OutboundPageController::verify(const QString& scanned) {
  const auto picking = working();
  if (!picking) return;
  // The current highlight is passed in. With no toast key, nothing changes, not even the
  // highlight.
  const ocr::VerifyOutcome outcome = ocr::verifySku(*picking, scanned, highlighted_);
  if (!outcome.toastKey) return;
  highlighted_ = outcome.highlighted;
  refreshViews();
  raiseMessage(S::of().byKey(*outcome.toastKey));
  if (!isClosed()) Q_EMIT stateChanged();
}

void OutboundPageController::act(Action action) {
  // The card's other buttons open a sheet or a flow of their own.
  std::optional<OutboundAction> which;
  if (action == Confirm) which = OutboundAction::confirm;
  if (action == Pick) which = OutboundAction::pick;
  if (action == Validate) which = OutboundAction::validate;
  // Only confirm, pick and validate run from here; the other buttons and a locked card do nothing.
  // No target is passed, so the cubit acts on its working picking.
  if (!which || locked()) return;
  detached(cubit_->act(*which), QStringLiteral("outbound action"));
}

void OutboundPageController::refresh() {
  // Reloads only the recent list; a failure keeps the old list.
  detached(cubit_->refreshRecent(), QStringLiteral("outbound refresh"));
}
