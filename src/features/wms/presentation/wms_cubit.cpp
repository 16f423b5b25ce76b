/*
 * Holds the workbench state (initial, loading, load failure or ready) and moves it through a load,
 * a warehouse choice, a SKU look-up and the postings, all against one WmsRepository. Loads and
 * look-ups each take tickets from their own RequestGenerations; an answer whose ticket is no
 * longer the newest is dropped, and a load also makes running look-ups stale. A posting sets
 * `submitting`, runs its repository call through outcomeOf so a failure comes back as a value, and
 * ends in endPosting. Each coroutine checks its CoGuard after its awaits before it touches state.
 */
#include "features/wms/presentation/wms_cubit.h"

#include <QtNumeric>

#include "core/async/co_guard.h"
#include "core/async/outcome.h"
#include "core/errors/describe_failure.h"
#include "core/errors/not_kept_failure.h"
#include "core/errors/saved_for_later.h"
#include "core/input/whole_number.h"
#include "core/outbox/staged_call.h"
#include "features/wms/domain/wms_repository.h"

// Message keys put in WmsReady::message; the controller looks each up in the string catalog,
// except kAmountTooLarge, whose text it builds with the amount limit.
const QString WmsCubit::kStocktakeZeroDiff = QStringLiteral("stocktakeZeroDiff");
const QString WmsCubit::kNegativeStock = QStringLiteral("negativeStock");
const QString WmsCubit::kAmountTooLarge = QStringLiteral("amountTooLarge");
const QString WmsCubit::kSameWarehouse = QStringLiteral("sameWarehouse");
const QString WmsCubit::kStocktakeSuccess = QStringLiteral("stocktakeSuccess");
const QString WmsCubit::kStocktakeFailed = QStringLiteral("stocktakeFailed");
const QString WmsCubit::kTransferSuccess = QStringLiteral("transferSuccess");
const QString WmsCubit::kTransferFailed = QStringLiteral("transferFailed");
const QString WmsCubit::kFreezeFailed = QStringLiteral("freezeFailed");
const QString WmsCubit::kLookupFailed = QStringLiteral("lookupFailed");
const QString WmsCubit::kQueuedOffline = QStringLiteral("wmsQueuedOffline");

namespace {

// Reports an error that is no workbench failure (a malformed reply, a picking created without
// id): the operation still ends as failed.
void reportIfUnexpected(const std::exception_ptr& error, const char* what) {
  if (!failedWith<WmsFailure>(error)) reportUnexpectedFailure(error, QLatin1String(what));
}

}  // namespace

// Look-ups and loads count separately: a new look-up never makes a running load stale, while
// load() itself begins a new look-up generation.
WmsCubit::WmsCubit(WmsRepository& repository, std::function<quint64()> session, QObject* parent)
    : StateHolder(parent), repository_(repository), lookups_(session), loads_(session) {}

// Changes given while loading or after a failed load are dropped, not kept for later.
void WmsCubit::update(WmsReady::Changes changes) {
  if (const WmsReady* r = ready()) state_.publish(r->copyWith(std::move(changes)));
}

// Checked in this order: a NotKeptFailure and a posting saved after a server fault each give their
// own key and are not reported; only then is an unexpected error reported, and a
// WmsQueuedOfflineFailure gives kQueuedOffline, anything else `failedKey`.
QString WmsCubit::postingOutcome(const std::exception_ptr& error, const QString& failedKey,
                                 const char* what) {
  if (failedWith<NotKeptFailure>(error)) return NotKeptFailure::messageKey();
  if (savedAfterServerFault(error)) return SavedForLater::serverUnavailableKey();
  reportIfUnexpected(error, what);
  return failedWith<WmsQueuedOfflineFailure>(error) ? kQueuedOffline : failedKey;
}

std::optional<WmsPostingTarget> WmsCubit::postingTarget() const {
  const WmsReady* r = ready();
  if (!r || !r->selectedWarehouseCode || !r->inventory) return std::nullopt;
  return WmsPostingTarget{*r->selectedWarehouseCode, r->currentSku, *r->inventory};
}

bool WmsCubit::stillShows(const WmsPostingTarget& target) const {
  // False while a look-up runs, since the stock shown is about to change; only warehouse and SKU
  // are compared, so a stock whose quantity moved still counts as shown.
  const WmsReady* r = ready();
  return r && !r->lookingUp && r->selectedWarehouseCode == target.warehouseCode &&
         r->currentSku == target.sku;
}

QCoro::Task<void> WmsCubit::endPosting(std::optional<QString> message, WmsPostingTarget posted,
                                       bool reread) {
  auto guard = CoGuard(this);
  // Submitting is cleared in the same update that carries the outcome, which also lets a waiting
  // load() pass its submitting check.
  update({.submitting = false, .message = std::move(message)});
  if (!guard) co_return;
  // A waiting reload replaces the reread: its new ready state shows no stock, so there is nothing
  // to read again. The flag is cleared first so load() does not wait once more.
  if (reloadWaiting_) {
    reloadWaiting_ = false;
    co_await load();
    co_return;
  }
  // A SKU looked up while the posting ran is what the user looks at now: it stays.
  if (reread && stillShows(posted)) co_await lookupInventory(posted.stock.productCode);
}

QCoro::Task<void> WmsCubit::load() {
  auto guard = CoGuard(this);
  // Reloading now would drop the posting's outcome and bring its buttons back while it runs.
  if (const WmsReady* r = ready(); r && r->submitting) {
    if (!reloadWaiting_ && !isClosed()) {
      reloadWaiting_ = true;
      Q_EMIT stateChanged();
    }
    co_return;
  }
  const RequestGenerations::Ticket ticket = loads_.begin();
  // Look-ups still on their way belong to what is being replaced.
  lookups_.begin();
  std::optional<QString> previous;
  if (const WmsReady* r = ready()) previous = r->selectedWarehouseCode;
  repository_.forgetReceivingLocations();
  state_.publish(WmsLoading{});
  Outcome<QList<WarehouseInfo>> listed = co_await outcomeOf(repository_.listWarehouses());
  if (!guard || !loads_.isNewest(ticket)) co_return;
  if (listed.failed()) {
    reportIfUnexpected(listed.error(), "Warehouse list");
    // The failure kind is read from a WmsFailure by rethrowing; any other error keeps the default
    // kind of WmsLoadFailure.
    WmsLoadFailure failure;
    try {
      std::rethrow_exception(listed.error());
    } catch (const WmsFailure& f) {
      failure.failure = f.failureKind();
    } catch (...) {
    }
    state_.publish(failure);
    co_return;
  }
  const QList<WarehouseInfo> warehouses = listed.take();
  WmsReady next;
  next.warehouses = warehouses;
  // Example: the user was in B; a list of A and B keeps B, a list of A and C falls back to A, and
  // an empty list leaves no warehouse chosen.
  if (!warehouses.isEmpty()) next.selectedWarehouseCode = warehouses.first().code;
  // A reload keeps the warehouse the user works in while the server still lists it.
  for (const WarehouseInfo& w : warehouses)
    if (previous && w.code == *previous) next.selectedWarehouseCode = previous;
  state_.publish(next);
}

void WmsCubit::selectWarehouse(const QString& code) {
  if (!ready()) return;
  // A look-up still running is of the warehouse left behind: its answer is dropped.
  lookups_.begin();
  // The SKU, stock, miss flag and pickings go with the old warehouse; lookingUp is cleared because
  // the dropped look-up will never clear it.
  update({.selectedWarehouseCode = std::optional<QString>(code),
          .clearInventory = true,
          .lookupMiss = false,
          .currentSku = QString(),
          .pickings = QList<PickingRecord>(),
          .lookingUp = false});
}

QCoro::Task<void> WmsCubit::lookupInventory(QString sku) {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  // Surrounding spaces are dropped; an empty code, a state that is not ready or no chosen
  // warehouse ends here before any ticket is taken.
  const QString code = sku.trimmed();
  if (!r || !r->selectedWarehouseCode || code.isEmpty()) co_return;
  const QString warehouse = *r->selectedWarehouseCode;
  const RequestGenerations::Ticket ticket = lookups_.begin();
  update({.lookupMiss = false, .lookingUp = true});
  Outcome<std::optional<InventoryInfo>> lookup =
      co_await outcomeOf(repository_.findInventory(warehouse, code));
  if (!guard || !lookups_.isNewest(ticket)) co_return;
  if (lookup.failed()) {
    reportIfUnexpected(lookup.error(), "Stock look-up");
    // What was shown before was another SKU's: its stock, lots and movements go together, so
    // nothing is read or posted as if it were this one's.
    update({.clearInventory = true,
            .lookupMiss = false,
            .lots = QList<LotInfo>(),
            .currentSku = code,
            .pickings = QList<PickingRecord>(),
            .lookingUp = false,
            .message = kLookupFailed});
    co_return;
  }
  const std::optional<InventoryInfo> found = lookup.take();
  // A miss keeps the code as currentSku and sets lookupMiss, with no stock, lots or pickings.
  if (!found) {
    update({.clearInventory = true,
            .lookupMiss = true,
            .lots = QList<LotInfo>(),
            .currentSku = code,
            .pickings = QList<PickingRecord>(),
            .lookingUp = false});
    tellRecordsRead();
    co_return;
  }
  // Pickings and lots are read one after the other, only once stock was found; a failure of either
  // shows an empty list instead of failing the look-up.
  QList<PickingRecord> pickings;
  try {
    pickings = co_await repository_.listPickings();
  } catch (...) {
    reportIfUnexpected(std::current_exception(), "Recent pickings");
  }
  if (!guard || !lookups_.isNewest(ticket)) co_return;
  QList<LotInfo> lots;
  try {
    lots = co_await repository_.fetchLots(code);
  } catch (...) {
    reportIfUnexpected(std::current_exception(), "Stock lots");
  }
  if (!guard || !lookups_.isNewest(ticket)) co_return;
  // Stock, lots and pickings are published in one update so the page never shows one SKU's stock
  // beside another's lots.
  update({.inventory = found,
          .lookupMiss = false,
          .lots = lots,
          .currentSku = code,
          .pickings = pickings,
          .lookingUp = false});
  tellRecordsRead();
}

QCoro::Task<bool> WmsCubit::rereadStock() {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  // Skipped while a look-up runs, since that look-up already reads everything this would; answers
  // true whenever nothing is read or a newer look-up overtakes it.
  if (!r || !r->selectedWarehouseCode || !r->inventory || r->currentSku.isEmpty() || r->lookingUp)
    co_return true;
  const QString warehouse = *r->selectedWarehouseCode;
  const QString code = r->currentSku;
  const RequestGenerations::Ticket ticket = lookups_.begin();
  Outcome<std::optional<InventoryInfo>> lookup =
      co_await outcomeOf(repository_.findInventory(warehouse, code));
  if (!guard || !lookups_.isNewest(ticket)) co_return true;
  if (lookup.failed()) {
    reportIfUnexpected(lookup.error(), "Stock read after the queue");
    // The stock shown stays (the queue's watch tells the failure).
    co_return false;
  }
  const std::optional<InventoryInfo> found = lookup.take();
  // Pickings and lots are read through outcomeOf, so one failing keeps what the state shows for it
  // instead of ending the reread.
  Outcome<QList<PickingRecord>> pickings = co_await outcomeOf(repository_.listPickings());
  if (!guard || !lookups_.isNewest(ticket)) co_return true;
  // The lots too, as a look-up reads them: a stocktake or transfer moves their quantities.
  Outcome<QList<LotInfo>> lots{QList<LotInfo>()};
  if (found) {
    QCoro::Task<QList<LotInfo>> read = repository_.fetchLots(code);
    lots = co_await outcomeOf(std::move(read));
    if (!guard || !lookups_.isNewest(ticket)) co_return true;
  }
  const WmsReady* now = ready();
  if (!now) co_return true;
  // Example: the stock was moved away entirely and findInventory finds none; the card turns into a
  // miss with inventory cleared and lots emptied, while the pickings come from the new read when
  // it worked.
  WmsReady::Changes changes{.lookupMiss = !found.has_value()};
  if (found)
    changes.inventory = found;
  else
    changes.clearInventory = true;
  if (!pickings.failed()) changes.pickings = pickings.take();
  if (!lots.failed()) changes.lots = lots.take();
  update(std::move(changes));
  tellRecordsRead();
  co_return true;
}

QCoro::Task<void> WmsCubit::toggleFreeze() {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  // Refused while a posting runs, without stock, or for a stock whose quant id is 0.
  if (!r || r->submitting || !r->inventory || r->inventory->quantId == 0) co_return;
  const InventoryInfo stock = *r->inventory;
  // The target records which warehouse and SKU were toggled, so endPosting rereads only while the
  // page still shows them.
  const WmsPostingTarget target{r->selectedWarehouseCode.value_or(QString()), r->currentSku, stock};
  update({.submitting = true});
  const Posting posting = startPosting();
  // Named, not a conditional inside co_await: GCC 12 destroys such a temporary task twice.
  QCoro::Task<void> toggle = stock.frozen ? repository_.unfreezeQuant(stock.quantId)
                                          : repository_.freezeQuant(stock.quantId);
  const Outcome<void> toggled = co_await outcomeOf(std::move(toggle));
  if (!guard) co_return;
  if (toggled.failed()) reportIfUnexpected(toggled.error(), "Freeze");
  // Success publishes no message and reads the stock again so the frozen flag follows the server;
  // failure shows kFreezeFailed and keeps the stock shown.
  co_await endPosting(toggled.failed() ? std::optional(kFreezeFailed) : std::nullopt, target,
                      !toggled.failed());
}

QCoro::Task<void> WmsCubit::submitStocktake(qint64 diff) {
  if (std::optional<WmsPostingTarget> target = postingTarget())
    co_await submitStocktake(diff, std::move(*target));
}

QCoro::Task<void> WmsCubit::submitStocktake(qint64 diff, WmsPostingTarget target) {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  if (!r || r->submitting) co_return;
  if (diff == 0) {
    update({.message = kStocktakeZeroDiff});
    co_return;
  }
  // A loss of the whole stock passes; more than that would leave it negative.
  if (diff < 0 && diff < -target.stock.quantity) {
    update({.message = kNegativeStock});
    co_return;
  }
  // Nothing the server could mean: a difference past what is ever typed, or a stock its record
  // cannot hold.
  if (qint64 after = 0;
      !input::withinAmountLimit(diff) || qAddOverflow(target.stock.quantity, diff, &after)) {
    update({.message = kAmountTooLarge});
    co_return;
  }
  const StocktakeDraft draft{target.warehouseCode, target.stock.productCode, diff};
  update({.submitting = true});
  const Posting posting = startPosting();
  // A default key and no progress make this a first attempt, which the repository may store in the
  // offline queue; only a replay from the queue passes a key.
  const WmsRepository::ReplayKey firstAttempt;
  const PostingProgress fromStart;
  const Outcome<void> posted =
      co_await outcomeOf(repository_.submitStocktake(draft, firstAttempt, fromStart));
  if (!guard) co_return;
  if (posted.failed()) {
    // A failed or queued posting skips the reread; a success rereads while the page still shows
    // the target.
    co_await endPosting(postingOutcome(posted.error(), kStocktakeFailed, "Stocktake"), target,
                        false);
    co_return;
  }
  co_await endPosting(kStocktakeSuccess, target, true);
}

QCoro::Task<void> WmsCubit::submitInternalTransfer(qint64 quantity, QString toWarehouseCode) {
  if (std::optional<WmsPostingTarget> target = postingTarget())
    co_await submitInternalTransfer(quantity, std::move(toWarehouseCode), std::move(*target));
}

QCoro::Task<void> WmsCubit::submitInternalTransfer(qint64 quantity, QString toWarehouseCode,
                                                   WmsPostingTarget target) {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  if (!r || r->submitting) co_return;
  // The destination is compared with the target's warehouse, not the one chosen now.
  if (toWarehouseCode == target.warehouseCode) {
    update({.message = kSameWarehouse});
    co_return;
  }
  // The quantity must lie between 1 and the stock: with 5 in stock, 0 and 6 are refused and 5
  // passes; both ends use the negativeStock key.
  if (quantity < 1 || quantity > target.stock.quantity) {
    update({.message = kNegativeStock});
    co_return;
  }
  if (!input::withinAmountLimit(quantity)) {
    update({.message = kAmountTooLarge});
    co_return;
  }
  const InternalTransferDraft draft{target.warehouseCode, toWarehouseCode, target.stock.productCode,
                                    quantity};
  update({.submitting = true});
  const Posting posting = startPosting();
  const WmsRepository::ReplayKey firstAttempt;
  const PostingProgress fromStart;
  const Outcome<void> posted =
      co_await outcomeOf(repository_.submitInternalTransfer(draft, firstAttempt, fromStart));
  if (!guard) co_return;
  if (posted.failed()) {
    co_await endPosting(postingOutcome(posted.error(), kTransferFailed, "Transfer"), target, false);
    co_return;
  }
  co_await endPosting(kTransferSuccess, target, true);
}

void WmsCubit::clearMessage() {
  const WmsReady* r = ready();
  if (!r || !r->message) return;
  // Published as a whole copy; with no message nothing is published, so a second clear does
  // nothing.
  WmsReady next = *r;
  next.message.reset();
  state_.publish(next);
}
