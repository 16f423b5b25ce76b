/*
 * Backs the inventory workbench page: it owns a WmsCubit, copies its ready state into properties
 * and the lot and picking list models, and raises each message key the cubit publishes as text
 * before clearing it. Beside the cubit it reads the key figures (stock overview, announced
 * notices, draft outbound pickings) from three repositories, with its own generations so only the
 * newest read lands. It follows the offline queue: showWaiting keeps what waits, and rereadQuietly
 * reads stock and figures again for the queue's watch. A stocktake or transfer dialog keeps a
 * snapshot of the stock taken when it opened; the typed text is checked here and the posting runs
 * on that snapshot.
 */
#include "features/wms/presentation/wms_page_controller.h"

#include <QtNumeric>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "core/errors/feature_failure.h"
#include "core/input/whole_number.h"
#include "core/outbox/staged_call.h"
#include "features/asn/domain/asn_repository.h"
#include "features/dashboard/domain/dashboard_repository.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/wms/presentation/wms_rules.h"
#include "l10n/s.h"

namespace {

// The low-stock list and its count hold what the overview returns for this limit.
constexpr int kLowStockLimit = 100;
// The inbound figure is the number of announced notices on this one first page of 50.
constexpr int kAnnouncedPageSize = 50;
// The outbound figure counts drafts among the pickings this call returns.
constexpr int kRecentOutbound = 50;

// A source's own failure is expected (the figures then say so); anything else is reported.
void reportIfUnexpected(const std::exception_ptr& error, const QString& what) {
  if (!failedWith<FeatureFailure>(error)) reportUnexpectedFailure(error, what);
}

}  // namespace

WmsPageController::WmsPageController(std::unique_ptr<WmsCubit> cubit,
                                     DashboardRepository& dashboard, AsnRepository& asns,
                                     OutboundRepository& outbound, WaitingReader readWaiting,
                                     QObject* parent)
    : StateHolder(parent),
      cubit_(std::move(cubit)),
      readWaiting_(std::move(readWaiting)),
      dashboard_(dashboard),
      asns_(asns),
      outbound_(outbound) {
  // Every cubit change goes through holderChanged, which fills the list models before the page
  // hears of it.
  connect(cubit_.get(), &StateHolder::stateChanged, this, &WmsPageController::holderChanged);
  connect(cubit_.get(), &StateHolder::recordsRead, this, &StateHolder::recordsRead);
  // Catalog texts are read again: the list models re-emit their rows and stateChanged makes the
  // page read every text property anew.
  connect(&S::of(), &S::languageChanged, this, [this] {
    if (isClosed()) return;
    lots_.retranslate();
    pickings_.retranslate();
    Q_EMIT stateChanged();
  });
}

WmsPageController::~WmsPageController() = default;

void WmsPageController::close() {
  // The owned cubit closes with the page.
  cubit_->close();
  StateHolder::close();
}

QString WmsPageController::stockWaiting() const {
  if (!hasInventory()) return {};
  return wms_rules::waitingText(waiting_, ready()->selectedWarehouseCode.value_or(QString()),
                                ready()->inventory->productCode);
}

// The dialog's snapshot may name another warehouse or product than the card now shows, so it has
// its own text.
QString WmsPageController::dialogWaiting() const {
  if (!dialog_) return {};
  return wms_rules::waitingText(waiting_, dialog_->warehouseCode, dialog_->stock.productCode);
}

void WmsPageController::showWaiting(const QList<QueuedOperation>& waiting) {
  // Without a reader nothing waits; an equal result emits nothing.
  const WmsWaiting next = readWaiting_ ? readWaiting_(waiting) : WmsWaiting{};
  if (next == waiting_) return;
  waiting_ = next;
  if (!isClosed()) Q_EMIT stateChanged();
}

std::optional<WaitingRecords> WmsPageController::waitingRecords() const {
  // The stock card and the posting dialog say what waits for their product.
  WaitingRecords records{QStringLiteral("productCode"), {}};
  if (hasInventory()) records.values.insert(ready()->inventory->productCode);
  if (dialog_) records.values.insert(dialog_->stock.productCode);
  return records;
}

bool WmsPageController::concerns(const QueuedOperation&) const {
  // Any stocktake or transfer moves the key figures (the low-stock list), whichever stock the
  // card shows, as one made here does.
  return true;
}

bool WmsPageController::mayReread() const {
  // True before the state is ready; false while a posting or look-up runs, either of which reads
  // the stock itself.
  return !ready() || (!ready()->submitting && !ready()->lookingUp);
}

QCoro::Task<bool> WmsPageController::rereadQuietly() {
  auto guard = CoGuard(this);
  // What a stocktake or transfer made here reads after it: the stock card and the key figures.
  QCoro::Task<bool> figures = readFigures(/*quiet=*/true);
  QCoro::Task<bool> stock = cubit_->rereadStock();
  const bool stockRead = co_await std::move(stock);
  const bool figuresRead = co_await std::move(figures);
  // The queue's watch tells a failure of either once.
  co_return !guard || (stockRead && figuresRead);
}

void WmsPageController::holderChanged() {
  if (isClosed()) return;
  const WmsReady* r = ready();
  if (r) {
    // Rows are set before stateChanged so the page reads lists that match the state.
    lots_.setRows(r->lots);
    pickings_.setRows(r->pickings);
  }
  Q_EMIT stateChanged();
  if (r && r->message) {
    const QString key = *r->message;
    // The message is cleared in the cubit before it is raised; that clear publishes again and
    // re-enters here, now without a message, so each key is raised once.
    cubit_->clearMessage();
    // The one message with a figure in it: the limit, which the catalog does not repeat.
    raiseMessage(key == WmsCubit::kAmountTooLarge ? S::of().amountTooLarge(input::kAmountLimit)
                                                  : S::of().byKey(key),
                 wms_rules::messageKind(key), true);
    // Stock moved: the key figures follow.
    if (key == WmsCubit::kStocktakeSuccess || key == WmsCubit::kTransferSuccess) loadFigures();
  }
}

WmsPageController::Phase WmsPageController::phase() const {
  // The initial state counts as Loading.
  if (ready()) return Ready;
  if (std::holds_alternative<WmsLoadFailure>(cubit_->state())) return Failure;
  return Loading;
}

bool WmsPageController::hasWarehouses() const {
  return ready() && !ready()->warehouses.isEmpty();
}

QStringList WmsPageController::warehouseLabels() const {
  QStringList out;
  if (const WmsReady* r = ready())
    for (const WarehouseInfo& w : r->warehouses) out << wms_rules::warehouseLabel(w);
  return out;
}

int WmsPageController::selectedWarehouseIndex() const {
  const WmsReady* r = ready();
  // -1 when no warehouse is chosen or the chosen code is no longer listed.
  if (!r || !r->selectedWarehouseCode) return -1;
  for (int i = 0; i < r->warehouses.size(); ++i)
    if (r->warehouses[i].code == *r->selectedWarehouseCode) return i;
  return -1;
}

void WmsPageController::setSkuText(const QString& text) {
  if (text == skuText_) return;
  skuText_ = text;
  if (!isClosed()) Q_EMIT stateChanged();
}

bool WmsPageController::lookingUp() const {
  return ready() && ready()->lookingUp;
}
bool WmsPageController::submitting() const {
  return ready() && ready()->submitting;
}
bool WmsPageController::postingEnabled() const {
  return hasInventory() && !ready()->submitting && !ready()->lookingUp;
}
bool WmsPageController::refreshing() const {
  // Also true while a reload waits for a posting, so the page shows it as refreshing.
  return phase() == Loading || cubit_->reloadWaiting();
}
bool WmsPageController::lookupMiss() const {
  return ready() && ready()->lookupMiss;
}
bool WmsPageController::hasInventory() const {
  return ready() && ready()->inventory.has_value();
}
QString WmsPageController::productCode() const {
  return hasInventory() ? ready()->inventory->productCode : QString();
}
QString WmsPageController::quantityText() const {
  return hasInventory() ? QString::number(ready()->inventory->quantity) : QString();
}
bool WmsPageController::frozen() const {
  return hasInventory() && ready()->inventory->frozen;
}
bool WmsPageController::freezeEnabled() const {
  // Matches the cubit's own refusal, which also needs a non-zero quant id.
  return hasInventory() && !ready()->submitting && !ready()->lookingUp &&
         ready()->inventory->quantId != 0;
}

QString WmsPageController::skuCountText() const {
  return wms_rules::figureText(skuCount_);
}
QString WmsPageController::totalQuantityText() const {
  return wms_rules::figureText(totalQuantity_);
}
QString WmsPageController::pendingInboundText() const {
  return wms_rules::figureText(pendingInbound_);
}
QString WmsPageController::pendingOutboundText() const {
  return wms_rules::figureText(pendingOutbound_);
}
QString WmsPageController::lowStockCountText() const {
  return wms_rules::figureText(lowStockCount_);
}
bool WmsPageController::lowStockWarning() const {
  // Figures not loaded, or failed, count as no warning.
  return lowStockCount_.value_or(0) > 0;
}
QString WmsPageController::lowStockTitle() const {
  const QString title = S::of().lowStockTitle();
  return lowStockCount_ ? title + QStringLiteral(" · ") + QString::number(*lowStockCount_) : title;
}

QList<WarehouseInfo> WmsPageController::destinations() const {
  QList<WarehouseInfo> out;
  if (const WmsReady* r = ready())
    for (const WarehouseInfo& w : r->warehouses)
      if (!r->selectedWarehouseCode || w.code != *r->selectedWarehouseCode) out << w;
  return out;
}

QStringList WmsPageController::destinationLabels() const {
  QStringList out;
  for (const WarehouseInfo& w : destinations()) out << wms_rules::warehouseLabel(w);
  return out;
}

QStringList WmsPageController::dialogDestinationLabels() const {
  QStringList out;
  // The dialog's list was fixed when it opened, so a warehouse switch meanwhile does not change
  // it.
  for (const WarehouseInfo& w : dialogDestinations_) out << wms_rules::warehouseLabel(w);
  return out;
}

QString WmsPageController::badge(Entry entry, bool wide) const {
  // Any entry other than InboundEntry reads the outbound figure.
  return wms_rules::badgeText(entry == InboundEntry ? pendingInbound_ : pendingOutbound_, wide);
}

void WmsPageController::load() {
  if (isClosed()) return;
  // Warehouses and key figures load independently; neither waits for the other.
  detached(cubit_->load(), QStringLiteral("workbench load"));
  loadFigures();
}

void WmsPageController::loadFigures() {
  if (isClosed()) return;
  detached(loadFiguresTask(), QStringLiteral("workbench key figures"));
}

QCoro::Task<void> WmsPageController::loadFiguresTask() {
  co_await readFigures(/*quiet=*/false);
}

QCoro::Task<bool> WmsPageController::readFigures(bool quiet) {
  auto guard = CoGuard(this);
  // A newer read makes this one's result stale.
  const RequestGenerations::Ticket ticket = figureLoads_.begin();
  // Only a failed state turns back to loading; figures already shown stay while they are read
  // again.
  if (figurePhase_ == FiguresFailed) {
    figurePhase_ = FiguresLoading;
    Q_EMIT stateChanged();
  }
  // Started together; all three or nothing.
  QCoro::Task<InventoryOverviewInfo> overviewCall = dashboard_.fetchOverview(kLowStockLimit);
  const QString announced = QStringLiteral("ASN_ANNOUNCED");
  QCoro::Task<QList<AsnInfo>> asnCall = asns_.listAsns(kAnnouncedPageSize, 1, QString(), announced);
  QCoro::Task<QList<OutboundPicking>> outboundCall = outbound_.listOutbound(kRecentOutbound);
  // Each call is awaited even after another failed, so none is left running; any failure fails all
  // three.
  bool failed = false;
  InventoryOverviewInfo overview;
  QList<AsnInfo> notices;
  QList<OutboundPicking> outgoing;
  try {
    overview = co_await std::move(overviewCall);
  } catch (...) {
    failed = true;
    reportIfUnexpected(std::current_exception(), QStringLiteral("Key figures: overview"));
  }
  try {
    notices = co_await std::move(asnCall);
  } catch (...) {
    failed = true;
    reportIfUnexpected(std::current_exception(), QStringLiteral("Key figures: notices"));
  }
  try {
    outgoing = co_await std::move(outboundCall);
  } catch (...) {
    failed = true;
    reportIfUnexpected(std::current_exception(), QStringLiteral("Key figures: outbound"));
  }
  // A stale or closed read changes nothing and answers true.
  if (!guard || isClosed() || !figureLoads_.isNewest(ticket)) co_return true;
  // A quiet read keeps the figures shown when it fails.
  if (failed && quiet && figurePhase_ == FiguresLoaded) co_return false;
  if (failed) {
    figurePhase_ = FiguresFailed;
    skuCount_.reset();
    totalQuantity_.reset();
    pendingInbound_.reset();
    pendingOutbound_.reset();
    lowStockCount_.reset();
    lowStock_.setRows({});
    Q_EMIT stateChanged();
    co_return true;
  }
  figurePhase_ = FiguresLoaded;
  skuCount_ = overview.skuCount;
  totalQuantity_ = overview.totalQuantity;
  lowStockCount_ = overview.lowStockItems.size();
  lowStock_.setRows(overview.lowStockItems);
  pendingInbound_ = notices.size();
  // Example: outbound states DRAFT, DONE, DRAFT give a pending outbound of 2.
  qint64 drafts = 0;
  for (const OutboundPicking& p : outgoing)
    if (p.state == QLatin1String("DRAFT")) ++drafts;
  pendingOutbound_ = drafts;
  Q_EMIT stateChanged();
  co_return true;
}

void WmsPageController::lookup() {
  if (isClosed()) return;
  // An empty text does nothing. In a ready state without a chosen warehouse the user is told to
  // pick one; before the state is ready the SKU is still recorded and the cubit's look-up then
  // does nothing.
  const QString sku = skuText_.trimmed();
  if (sku.isEmpty()) return;
  const WmsReady* r = ready();
  if (r && !r->selectedWarehouseCode) {
    raiseMessage(S::of().pickWarehouseFirst(), MessageKind::Plain, true);
    return;
  }
  // The SKU joins the recent list before the look-up, whatever its answer.
  recent_ = wms_rules::recordRecent(recent_, sku);
  Q_EMIT stateChanged();
  detached(cubit_->lookupInventory(sku), QStringLiteral("stock look-up"));
}

void WmsPageController::lookupSku(const QString& sku) {
  setSkuText(sku);
  lookup();
}

void WmsPageController::selectWarehouse(int index) {
  const WmsReady* r = ready();
  // An index out of range is ignored; the SKU text is cleared along with the cubit's selection.
  if (!r || index < 0 || index >= r->warehouses.size()) return;
  const QString code = r->warehouses[index].code;
  setSkuText(QString());
  cubit_->selectWarehouse(code);
}

void WmsPageController::toggleFreeze() {
  if (!freezeEnabled()) return;
  detached(cubit_->toggleFreeze(), QStringLiteral("freeze"));
}

// Checks in order: no stock or a running look-up asks for a scan, a running posting asks to wait;
// only then is the stock shown kept as the dialog's snapshot.
bool WmsPageController::takeDialogStock() {
  std::optional<WmsPostingTarget> target = cubit_->postingTarget();
  // While a look-up runs, the stock on screen is about to be replaced.
  if (!target || lookingUp()) {
    raiseMessage(S::of().scanSkuFirst(), MessageKind::Plain, true);
    return false;
  }
  if (submitting()) {
    raiseMessage(S::of().wmsWaitCurrent(), MessageKind::Plain, true);
    return false;
  }
  dialog_ = std::move(target);
  return true;
}

bool WmsPageController::openStocktake() {
  if (!takeDialogStock()) return false;
  // A stocktake dialog has no destinations.
  dialogDestinations_.clear();
  Q_EMIT stateChanged();
  return true;
}

bool WmsPageController::openTransfer() {
  // With stock shown but no other warehouse, a transfer is refused before the snapshot is taken;
  // without stock the scan message of takeDialogStock wins.
  if (hasInventory() && !lookingUp() && destinations().isEmpty()) {
    raiseMessage(S::of().sameWarehouse(), MessageKind::Plain, true);
    return false;
  }
  if (!takeDialogStock()) return false;
  dialogDestinations_ = destinations();
  Q_EMIT stateChanged();
  return true;
}

void WmsPageController::dialogClosed() {
  // With nothing open there is nothing to emit.
  if (!dialog_ && dialogDestinations_.isEmpty()) return;
  dialog_.reset();
  dialogDestinations_.clear();
  if (!isClosed()) Q_EMIT stateChanged();
}

QString WmsPageController::confirmRefusal() const {
  if (!dialog_) return S::of().scanSkuFirst();
  // A state that is no longer ready, as during a reload, or a running posting asks the user to
  // wait.
  if (!ready() || submitting()) return S::of().wmsWaitCurrent();
  return {};
}

bool WmsPageController::confirmStocktake(const QString& text) {
  if (const QString refusal = confirmRefusal(); !refusal.isEmpty()) {
    raiseMessage(refusal, MessageKind::Plain, true);
    return false;
  }
  // Checks run in this order: too large, not a whole number, no difference, a loss past the stock,
  // a sum past qint64; the cubit repeats most of them.
  const input::TypedAmount typed = input::typedAmount(text);
  if (typed.tooLarge) {
    raiseMessage(S::of().amountTooLarge(input::kAmountLimit), MessageKind::Error, true);
    return false;
  }
  if (!typed.value) {
    raiseMessage(S::of().stocktakeWholeNumber(), MessageKind::Error, true);
    return false;
  }
  const std::optional<qint64> diff = wms_rules::stocktakeDifference(text);
  // No difference from stocktakeDifference shows the zero-difference message.
  if (!diff) {
    raiseMessage(S::of().stocktakeZeroDiff(), MessageKind::Error, true);
    return false;
  }
  // Example: a snapshot of 3 refuses -4 and accepts -3.
  if (*diff < 0 && *diff < -dialog_->stock.quantity) {
    raiseMessage(S::of().negativeStock(), MessageKind::Error, true);
    return false;
  }
  // The stock it leaves must still be a number its record holds.
  if (qint64 after = 0; qAddOverflow(dialog_->stock.quantity, *diff, &after)) {
    raiseMessage(S::of().amountTooLarge(input::kAmountLimit), MessageKind::Error, true);
    return false;
  }
  // Posts on the snapshot taken when the dialog opened, not on the stock shown now; true means
  // started, and the outcome comes back as a message.
  detached(cubit_->submitStocktake(*diff, *dialog_), QStringLiteral("stocktake"));
  return true;
}

bool WmsPageController::confirmTransfer(const QString& text, int destinationIndex) {
  if (const QString refusal = confirmRefusal(); !refusal.isEmpty()) {
    raiseMessage(refusal, MessageKind::Plain, true);
    return false;
  }
  // The index is into the dialog's own list; out of range shows the same-warehouse message.
  if (destinationIndex < 0 || destinationIndex >= dialogDestinations_.size()) {
    raiseMessage(S::of().sameWarehouse(), MessageKind::Plain, true);
    return false;
  }
  // Too large is checked before the quantity is parsed; the bound by the stock is left to the
  // cubit, which refuses more than the snapshot holds.
  if (input::typedAmount(text).tooLarge) {
    raiseMessage(S::of().amountTooLarge(input::kAmountLimit), MessageKind::Error, true);
    return false;
  }
  const std::optional<qint64> quantity = wms_rules::transferQuantity(text);
  if (!quantity) {
    raiseMessage(S::of().quantityInvalid(), MessageKind::Error, true);
    return false;
  }
  detached(cubit_->submitInternalTransfer(*quantity, dialogDestinations_[destinationIndex].code,
                                          *dialog_),
           QStringLiteral("transfer"));
  return true;
}
