#pragma once

#include <qcoro/qcorotask.h>
#include <functional>

#include "core/state/state_holder.h"
#include "core/widgets/request_generations.h"
#include "features/wms/presentation/wms_state.h"

class WmsRepository;

// The inventory workbench's state: the warehouses and the chosen one, the stock, lots and recent
// pickings of the SKU looked up, freezing, stocktakes and transfers. Outcomes travel as a
// message key in the ready state, which the page shows and clears. An equal state is not
// published again.
//
// The newest look-up wins: a look-up or a warehouse switch made while a look-up runs drops the
// older answer. Postings (freeze, stocktake, transfer) do nothing while one runs.
class WmsCubit : public StateHolder {
  Q_OBJECT

 public:
  static const QString kStocktakeZeroDiff, kNegativeStock, kSameWarehouse, kStocktakeSuccess,
      kStocktakeFailed, kTransferSuccess, kTransferFailed, kFreezeFailed, kLookupFailed,
      kQueuedOffline;

  explicit WmsCubit(WmsRepository& repository, std::function<quint64()> session = {},
                    QObject* parent = nullptr);

  const WmsState& state() const { return state_.get(); }
  const WmsReady* ready() const { return std::get_if<WmsReady>(&state_.get()); }

  // Reads the warehouses (the first state, the retry, a refresh); what was known of their
  // receiving locations is looked up again.
  QCoro::Task<void> load();
  void selectWarehouse(const QString& code);
  QCoro::Task<void> lookupInventory(QString sku);
  QCoro::Task<void> toggleFreeze();
  QCoro::Task<void> submitStocktake(qint64 diff);
  QCoro::Task<void> submitInternalTransfer(qint64 quantity, QString toWarehouseCode);
  void clearMessage();

 private:
  // Publishes a copy of the ready state current now; nothing when it is not ready.
  void update(WmsReady::Changes changes);
  // The message key of a failed posting: queued, or `failedKey` for everything else (an
  // unexpected error is reported first).
  static QString postingOutcome(const std::exception_ptr& error, const QString& failedKey,
                                const char* what);

  WmsRepository& repository_;
  RequestGenerations lookups_;
  RequestGenerations loads_;
  StateCell<WmsState> state_{*this, WmsInitial{}};
};
