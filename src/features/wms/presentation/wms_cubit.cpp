#include "features/wms/presentation/wms_cubit.h"

#include "core/async/co_guard.h"
#include "core/errors/describe_failure.h"
#include "core/outbox/staged_call.h"
#include "features/wms/domain/wms_repository.h"

const QString WmsCubit::kStocktakeZeroDiff = QStringLiteral("stocktakeZeroDiff");
const QString WmsCubit::kNegativeStock = QStringLiteral("negativeStock");
const QString WmsCubit::kSameWarehouse = QStringLiteral("sameWarehouse");
const QString WmsCubit::kStocktakeSuccess = QStringLiteral("stocktakeSuccess");
const QString WmsCubit::kStocktakeFailed = QStringLiteral("stocktakeFailed");
const QString WmsCubit::kTransferSuccess = QStringLiteral("transferSuccess");
const QString WmsCubit::kTransferFailed = QStringLiteral("transferFailed");
const QString WmsCubit::kFreezeFailed = QStringLiteral("freezeFailed");
const QString WmsCubit::kLookupFailed = QStringLiteral("lookupFailed");
const QString WmsCubit::kQueuedOffline = QStringLiteral("wmsQueuedOffline");

namespace {

using outbox_staging::failureIs;

// Reports an error that is no workbench failure (a malformed reply, a picking created without
// id): the operation still ends as failed.
void reportIfUnexpected(const std::exception_ptr& error, const char* what) {
  if (!failureIs<WmsFailure>(error)) reportUnexpectedFailure(error, QLatin1String(what));
}

}  // namespace

WmsCubit::WmsCubit(WmsRepository& repository, std::function<quint64()> session, QObject* parent)
    : StateHolder(parent), repository_(repository), lookups_(session), loads_(session) {}

void WmsCubit::update(WmsReady::Changes changes) {
  if (const WmsReady* r = ready()) state_.publish(r->copyWith(std::move(changes)));
}

QString WmsCubit::postingOutcome(const std::exception_ptr& error, const QString& failedKey,
                                 const char* what) {
  reportIfUnexpected(error, what);
  return failureIs<WmsQueuedOfflineFailure>(error) ? kQueuedOffline : failedKey;
}

QCoro::Task<void> WmsCubit::load() {
  auto guard = CoGuard(this);
  const RequestGenerations::Ticket ticket = loads_.begin();
  // Look-ups still on their way belong to what is being replaced.
  lookups_.begin();
  std::optional<QString> previous;
  if (const WmsReady* r = ready()) previous = r->selectedWarehouseCode;
  repository_.forgetReceivingLocations();
  state_.publish(WmsLoading{});
  QList<WarehouseInfo> warehouses;
  std::exception_ptr error;
  try {
    warehouses = co_await repository_.listWarehouses();
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard || !loads_.isNewest(ticket)) co_return;
  if (error) {
    reportIfUnexpected(error, "Warehouse list");
    WmsLoadFailure failure;
    try {
      std::rethrow_exception(error);
    } catch (const WmsFailure& f) {
      failure.failure = f.failureKind();
    } catch (...) {
    }
    state_.publish(failure);
    co_return;
  }
  WmsReady next;
  next.warehouses = warehouses;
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
  const QString code = sku.trimmed();
  if (!r || !r->selectedWarehouseCode || code.isEmpty()) co_return;
  const QString warehouse = *r->selectedWarehouseCode;
  const RequestGenerations::Ticket ticket = lookups_.begin();
  update({.lookupMiss = false, .lookingUp = true});
  std::optional<InventoryInfo> found;
  std::exception_ptr error;
  try {
    found = co_await repository_.findInventory(warehouse, code);
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard || !lookups_.isNewest(ticket)) co_return;
  if (error) {
    reportIfUnexpected(error, "Stock look-up");
    // The stock shown before was another SKU's: its card goes, so no action lands on it.
    update({.clearInventory = true,
            .lookupMiss = false,
            .currentSku = code,
            .lookingUp = false,
            .message = kLookupFailed});
    co_return;
  }
  if (!found) {
    update({.clearInventory = true,
            .lookupMiss = true,
            .lots = QList<LotInfo>(),
            .currentSku = code,
            .pickings = QList<PickingRecord>(),
            .lookingUp = false});
    co_return;
  }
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
  update({.inventory = found,
          .lookupMiss = false,
          .lots = lots,
          .currentSku = code,
          .pickings = pickings,
          .lookingUp = false});
}

QCoro::Task<void> WmsCubit::toggleFreeze() {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  if (!r || r->submitting || !r->inventory || r->inventory->quantId == 0) co_return;
  const InventoryInfo stock = *r->inventory;
  update({.submitting = true});
  std::exception_ptr error;
  try {
    if (stock.frozen)
      co_await repository_.unfreezeQuant(stock.quantId);
    else
      co_await repository_.freezeQuant(stock.quantId);
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard) co_return;
  if (error) {
    reportIfUnexpected(error, "Freeze");
    update({.submitting = false, .message = kFreezeFailed});
    co_return;
  }
  update({.submitting = false});
  co_await lookupInventory(stock.productCode);
}

QCoro::Task<void> WmsCubit::submitStocktake(qint64 diff) {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  if (!r || r->submitting || !r->selectedWarehouseCode || !r->inventory) co_return;
  if (diff == 0) {
    update({.message = kStocktakeZeroDiff});
    co_return;
  }
  // A loss of the whole stock passes; more than that would leave it negative.
  if (diff < 0 && diff < -r->inventory->quantity) {
    update({.message = kNegativeStock});
    co_return;
  }
  const StocktakeDraft draft{*r->selectedWarehouseCode, r->inventory->productCode, diff};
  update({.submitting = true});
  std::exception_ptr error;
  try {
    const WmsRepository::ReplayKey firstAttempt;
    const PostingProgress fromStart;
    co_await repository_.submitStocktake(draft, firstAttempt, fromStart);
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard) co_return;
  if (error) {
    update({.submitting = false, .message = postingOutcome(error, kStocktakeFailed, "Stocktake")});
    co_return;
  }
  update({.submitting = false, .message = kStocktakeSuccess});
  co_await lookupInventory(draft.productCode);
}

QCoro::Task<void> WmsCubit::submitInternalTransfer(qint64 quantity, QString toWarehouseCode) {
  auto guard = CoGuard(this);
  const WmsReady* r = ready();
  if (!r || r->submitting || !r->selectedWarehouseCode || !r->inventory) co_return;
  if (toWarehouseCode == *r->selectedWarehouseCode) {
    update({.message = kSameWarehouse});
    co_return;
  }
  if (quantity < 1 || quantity > r->inventory->quantity) {
    update({.message = kNegativeStock});
    co_return;
  }
  const InternalTransferDraft draft{*r->selectedWarehouseCode, toWarehouseCode,
                                    r->inventory->productCode, quantity};
  update({.submitting = true});
  std::exception_ptr error;
  try {
    const WmsRepository::ReplayKey firstAttempt;
    const PostingProgress fromStart;
    co_await repository_.submitInternalTransfer(draft, firstAttempt, fromStart);
  } catch (...) {
    error = std::current_exception();
  }
  if (!guard) co_return;
  if (error) {
    update({.submitting = false, .message = postingOutcome(error, kTransferFailed, "Transfer")});
    co_return;
  }
  update({.submitting = false, .message = kTransferSuccess});
  co_await lookupInventory(draft.productCode);
}

void WmsCubit::clearMessage() {
  const WmsReady* r = ready();
  if (!r || !r->message) return;
  WmsReady next = *r;
  next.message.reset();
  state_.publish(next);
}
