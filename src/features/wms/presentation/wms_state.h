#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <variant>

#include "features/wms/domain/wms_failure.h"
#include "features/wms/domain/wms_models.h"

struct WmsInitial {
  bool operator==(const WmsInitial&) const = default;
};

// The warehouses are being read.
struct WmsLoading {
  bool operator==(const WmsLoading&) const = default;
};

struct WmsLoadFailure {
  WmsFailure::Kind failure = WmsFailure::Kind::unknown;
  bool operator==(const WmsLoadFailure&) const = default;
};

// The workbench is usable. `message` is a one-shot catalog key that the page shows once and then
// clears.
struct WmsReady {
  QList<WarehouseInfo> warehouses;
  std::optional<QString> selectedWarehouseCode;
  std::optional<InventoryInfo> inventory;
  bool lookupMiss = false;
  QList<LotInfo> lots;
  QString currentSku;
  QList<PickingRecord> pickings;
  bool lookingUp = false;
  bool submitting = false;
  std::optional<QString> message;

  // The fields to replace in a copy; a field left out keeps its value. `clearInventory` sets the
  // stock back to none. The message is cleared unless one is given.
  struct Changes {
    std::optional<std::optional<QString>> selectedWarehouseCode{};
    std::optional<InventoryInfo> inventory{};
    bool clearInventory = false;
    std::optional<bool> lookupMiss{};
    std::optional<QList<LotInfo>> lots{};
    std::optional<QString> currentSku{};
    std::optional<QList<PickingRecord>> pickings{};
    std::optional<bool> lookingUp{};
    std::optional<bool> submitting{};
    std::optional<QString> message{};
  };
  WmsReady copyWith(Changes changes) const {
    WmsReady next = *this;
    if (changes.selectedWarehouseCode) next.selectedWarehouseCode = *changes.selectedWarehouseCode;
    if (changes.clearInventory)
      next.inventory.reset();
    else if (changes.inventory)
      next.inventory = std::move(changes.inventory);
    if (changes.lookupMiss) next.lookupMiss = *changes.lookupMiss;
    if (changes.lots) next.lots = std::move(*changes.lots);
    if (changes.currentSku) next.currentSku = std::move(*changes.currentSku);
    if (changes.pickings) next.pickings = std::move(*changes.pickings);
    if (changes.lookingUp) next.lookingUp = *changes.lookingUp;
    if (changes.submitting) next.submitting = *changes.submitting;
    next.message = std::move(changes.message);
    return next;
  }

  bool operator==(const WmsReady&) const = default;
};

using WmsState = std::variant<WmsInitial, WmsLoading, WmsLoadFailure, WmsReady>;
