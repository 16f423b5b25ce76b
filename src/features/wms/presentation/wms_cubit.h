#pragma once

#include <qcoro/qcorotask.h>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/wms/presentation/wms_state.h"

class WmsRepository;

// The stock a posting acts on, taken when its dialog opened: the warehouse it was looked up in,
// the SKU as it was looked up and the stock found. A later look-up or warehouse switch does not
// move it.
struct WmsPostingTarget {
  QString warehouseCode;
  QString sku;
  InventoryInfo stock;
  bool operator==(const WmsPostingTarget&) const = default;
};

// The inventory workbench's state: the warehouses and the chosen one, the stock, lots and recent
// pickings of the SKU looked up, freezing, stocktakes and transfers. Outcomes travel as a
// message key in the ready state, which the page shows and clears. An equal state is not
// published again.
//
// The newest look-up wins: a look-up or a warehouse switch made while a look-up runs drops the
// older answer. Postings (freeze, stocktake, transfer) do nothing while one runs, and a refresh
// asked for meanwhile waits until the posting has published its outcome. After a posting the
// stock is read again only while it is still what the page shows.
class WmsCubit : public StateHolder {
  Q_OBJECT

 public:
  static const QString kStocktakeZeroDiff, kNegativeStock, kAmountTooLarge, kSameWarehouse,
      kStocktakeSuccess, kStocktakeFailed, kTransferSuccess, kTransferFailed, kFreezeFailed,
      kLookupFailed, kQueuedOffline;

  explicit WmsCubit(WmsRepository& repository, std::function<quint64()> session = {},
                    QObject* parent = nullptr);

  const WmsState& state() const { return state_.get(); }
  const WmsReady* ready() const { return std::get_if<WmsReady>(&state_.get()); }
  // The stock shown now, as a posting would take it; none without stock or a warehouse.
  std::optional<WmsPostingTarget> postingTarget() const;
  // A refresh was asked for while a posting runs; it starts when the posting ends.
  bool reloadWaiting() const { return reloadWaiting_; }

  // Reads the warehouses (the first state, the retry, a refresh); what was known of their
  // receiving locations is looked up again.
  QCoro::Task<void> load();
  void selectWarehouse(const QString& code);
  QCoro::Task<void> lookupInventory(QString sku);
  QCoro::Task<void> toggleFreeze();
  // Postings of the stock shown now, or of the stock a dialog was opened for.
  QCoro::Task<void> submitStocktake(qint64 diff);
  QCoro::Task<void> submitStocktake(qint64 diff, WmsPostingTarget target);
  QCoro::Task<void> submitInternalTransfer(qint64 quantity, QString toWarehouseCode);
  QCoro::Task<void> submitInternalTransfer(qint64 quantity, QString toWarehouseCode,
                                           WmsPostingTarget target);
  void clearMessage();
  // Reads what a look-up reads (the stock shown, its lots, the recent pickings) again, without the
  // look-up's busy state: the offline queue has sent or dropped a posting. A look-up started
  // meanwhile wins. A stock read that fails keeps what is shown and has "lookupFailed" as the
  // message; it answers false.
  QCoro::Task<bool> rereadStock();

 private:
  // Publishes a copy of the ready state current now; nothing when it is not ready.
  void update(WmsReady::Changes changes);
  // The message key of a failed posting: queued, or `failedKey` for everything else (an
  // unexpected error is reported first).
  // Ends a posting: its outcome is published first, so the page shows it; then the refresh that
  // waited for it runs, or else the stock posted is read again while the page still shows it.
  QCoro::Task<void> endPosting(std::optional<QString> message, WmsPostingTarget posted,
                               bool reread);
  bool stillShows(const WmsPostingTarget& target) const;
  static QString postingOutcome(const std::exception_ptr& error, const QString& failedKey,
                                const char* what);

  WmsRepository& repository_;
  RequestGenerations lookups_;
  RequestGenerations loads_;
  bool reloadWaiting_ = false;
  StateCell<WmsState> state_{*this, WmsInitial{}};
};
