#pragma once

#include <QList>
#include <QString>
#include <optional>

// A warehouse the workbench can work in. `name` is the code when the server gave none.
struct WarehouseInfo {
  QString code;
  QString name;
  bool operator==(const WarehouseInfo&) const = default;
};

// A stocktake difference to post: positive is a gain, negative a loss.
struct StocktakeDraft {
  QString warehouseCode;
  QString productCode;
  qint64 diff = 0;
  bool operator==(const StocktakeDraft&) const = default;
};

// Stock to move from one warehouse's receiving location to another's.
struct InternalTransferDraft {
  QString fromWarehouseCode;
  QString toWarehouseCode;
  QString productCode;
  qint64 plannedQuantity = 0;
  bool operator==(const InternalTransferDraft&) const = default;
};

// The stocktakes and transfers that wait in the offline queue, in queue order.
struct WmsWaiting {
  QList<StocktakeDraft> stocktakes;
  QList<InternalTransferDraft> transfers;
  bool operator==(const WmsWaiting&) const = default;
};

// The stock of one SKU at one location.
struct InventoryInfo {
  qint64 quantId = 0;
  QString productCode;
  qint64 quantity = 0;
  bool frozen = false;
  bool operator==(const InventoryInfo&) const = default;
};

struct LotInfo {
  QString name;
  std::optional<QString> expiryDate;
  qint64 remainingQuantity = 0;
  QString lotStatus = QStringLiteral("LOT_NORMAL");
  bool operator==(const LotInfo&) const = default;
};

// One recent stock picking; type and state are wire values, empty when the server sent none.
struct PickingRecord {
  QString pickingNumber;
  QString pickingType;
  QString derivedState;
  bool operator==(const PickingRecord&) const = default;
};

// How far a posting (create, confirm, validate a picking) has come: the last step done and the
// picking it made. A posting that stopped part-way goes on from here instead of making another
// picking.
struct PostingProgress {
  enum class Step { none, created, confirmed };
  Step reached = Step::none;
  qint64 pickingId = 0;
  bool operator==(const PostingProgress&) const = default;
};
