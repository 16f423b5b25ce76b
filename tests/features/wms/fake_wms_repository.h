/*
 * An in-memory WmsRepository for tests. Each method first appends a text line to `calls`, then may
 * wait, then rethrows its configured failure, and only then answers from the public fields.
 * Look-ups number themselves through `lookupCount`; when `holdLookups` is set, each one waits on
 * `lookupAnswers` for its own number. Postings and freeze changes wait on `postGate` whenever it
 * is set. A successful stocktake adds its difference to `stock`, a transfer takes its quantity
 * from the source entry, and a freeze change sets `frozen` on every entry with that quant id.
 */
#pragma once

#include <QHash>
#include <QStringList>
#include <exception>
#include <memory>

#include "features/wms/domain/wms_repository.h"
#include "support/async/held_answers.h"

// A workbench repository in memory: warehouses and stock by "warehouse/SKU" as set, failures to
// throw by call, look-ups held until the test lets them go. Postings are recorded and change
// the stock as the server would.
class FakeWmsRepository : public WmsRepository {
 public:
  QList<WarehouseInfo> warehouses;
  QHash<QString, InventoryInfo> stock;  // by "warehouse/SKU"
  QList<LotInfo> lots;
  QList<PickingRecord> pickings;
  // Each non-null pointer makes its methods throw after the call is recorded. `freezeFailure`
  // covers both freezing and unfreezing, and `postFailure` covers both stocktakes and transfers.
  std::exception_ptr warehousesFailure, findFailure, lotsFailure, pickingsFailure, freezeFailure,
      postFailure;
  // When set, look-ups wait until the test settles them by call number (from 0).
  bool holdLookups = false;
  HeldAnswers<bool> lookupAnswers;
  // Counts every findInventory call, held or not, and is never reset.
  int lookupCount = 0;
  // When set, postings wait until it opens.
  std::shared_ptr<AnswerGate> postGate;
  QStringList calls;
  int forgotten = 0;

  QCoro::Task<QList<WarehouseInfo>> listWarehouses() override {
    calls << QStringLiteral("warehouses");
    if (warehousesFailure) std::rethrow_exception(warehousesFailure);
    co_return QList<WarehouseInfo>(warehouses);
  }
  QCoro::Task<std::optional<InventoryInfo>> findInventory(QString warehouseCode,
                                                          QString sku) override {
    calls << QStringLiteral("find %1 %2").arg(warehouseCode, sku);
    // The number is taken before any waiting. Look-ups started together are numbered in call
    // order, whatever order the test settles them in.
    const int call = lookupCount++;
    // The wait comes before the failure check, so a held look-up that is set to fail throws only
    // once it is settled.
    if (holdLookups) co_await lookupAnswers.answer(call);
    if (findFailure) std::rethrow_exception(findFailure);
    const QString key = warehouseCode + QLatin1Char('/') + sku;
    // An absent key gives nullopt, which is a miss rather than a failure.
    if (!stock.contains(key)) co_return std::nullopt;
    co_return stock.value(key);
  }
  QCoro::Task<QList<LotInfo>> fetchLots(QString sku) override {
    calls << QStringLiteral("lots %1").arg(sku);
    if (lotsFailure) std::rethrow_exception(lotsFailure);
    co_return QList<LotInfo>(lots);
  }
  QCoro::Task<QList<PickingRecord>> listPickings() override {
    calls << QStringLiteral("pickings");
    if (pickingsFailure) std::rethrow_exception(pickingsFailure);
    co_return QList<PickingRecord>(pickings);
  }
  QCoro::Task<void> freezeQuant(qint64 quantId) override { return setFrozen(quantId, true); }
  QCoro::Task<void> unfreezeQuant(qint64 quantId) override { return setFrozen(quantId, false); }
  QCoro::Task<void> submitStocktake(StocktakeDraft draft, ReplayKey, PostingProgress) override {
    calls << QStringLiteral("stocktake %1 %2 %3")
                 .arg(draft.warehouseCode, draft.productCode)
                 .arg(draft.diff);
    // The copied shared_ptr keeps the gate alive across the suspension, even if the test resets
    // `postGate` meanwhile.
    if (const auto gate = postGate) co_await qCoro(gate.get(), &AnswerGate::opened);
    if (postFailure) std::rethrow_exception(postFailure);
    // operator[] creates a default entry for an unknown key. For example, a diff of -3 on SKU-1's
    // 3 pieces leaves 0.
    stock[draft.warehouseCode + QLatin1Char('/') + draft.productCode].quantity += draft.diff;
  }
  QCoro::Task<void> submitInternalTransfer(InternalTransferDraft draft, ReplayKey,
                                           PostingProgress) override {
    calls << QStringLiteral("transfer %1 %2 %3 %4")
                 .arg(draft.fromWarehouseCode, draft.toWarehouseCode, draft.productCode)
                 .arg(draft.plannedQuantity);
    if (const auto gate = postGate) co_await qCoro(gate.get(), &AnswerGate::opened);
    if (postFailure) std::rethrow_exception(postFailure);
    // Only the source is reduced; the destination's entry stays as the test set it.
    stock[draft.fromWarehouseCode + QLatin1Char('/') + draft.productCode].quantity -=
        draft.plannedQuantity;
  }
  void forgetReceivingLocations() override { ++forgotten; }

 private:
  // Shared by freeze and unfreeze. It is logged as, for example, "freeze 5", and it changes every
  // stock entry with a matching quant id, across all warehouses.
  QCoro::Task<void> setFrozen(qint64 quantId, bool frozen) {
    calls << QStringLiteral("%1 %2").arg(frozen ? "freeze" : "unfreeze").arg(quantId);
    if (const auto gate = postGate) co_await qCoro(gate.get(), &AnswerGate::opened);
    if (freezeFailure) std::rethrow_exception(freezeFailure);
    for (InventoryInfo& info : stock)
      if (info.quantId == quantId) info.frozen = frozen;
  }
};
