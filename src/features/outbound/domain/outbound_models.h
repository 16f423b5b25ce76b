#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// One planned line of a picking.
struct OutboundMove {
  QString productCode;
  qint64 plannedQuantity = 0;

  bool operator==(const OutboundMove&) const = default;
};

// One outbound picking as the outbound screens show it. `state` is the wire text of the server's
// derived state ("DRAFT", "CONFIRMED", "PICKED", "CHECKED", "PACKED", "DONE", "CANCELLED").
struct OutboundPicking {
  qint64 id = 0;
  QString pickingNumber;
  QString state = QStringLiteral("DRAFT");
  QString partnerCode;
  QList<OutboundMove> moves;

  // Packing is allowed from confirmed on, packed included (a packed picking can be packed again).
  bool canPack() const;
  // Everything but a finished or cancelled picking; a state this client does not know counts too.
  bool canValidate() const;
  bool operator==(const OutboundPicking&) const = default;
};

// One packed carton of a picking.
struct StockCartonInfo {
  qint64 id = 0;
  QString boxNo;
  int lineCount = 0;
  qint64 grossWeightG = 0;
};

// One photo archived to a picking.
struct PickingPhoto {
  qint64 id = 0;
  qint64 fileId = 0;
};

// One downloaded picture: an address, the bytes in Base64, both or neither.
struct PickingPhotoBytes {
  std::optional<QString> downloadUrl;
  std::optional<QString> fileBase64;
};

struct PackLineDraft {
  QString productCode;
  qint64 quantity = 0;
};

// One carton as the pack sheet filled it in.
struct PackCartonDraft {
  QString boxNo;
  std::optional<qint64> grossWeightG;
  QList<PackLineDraft> lines;
};

struct PackConsumableDraft {
  qint64 consumableId = 0;
  qint64 quantity = 0;
};

// The picking actions run through one operation of the state holder, in workflow order.
// Cancelling is separate.
enum class OutboundAction { confirm, pick, check, pack, validate };

// Pieces per product code over all cartons, keys in the order their code is first met.
std::vector<std::pair<QString, qint64>> packQtyTotals(const QList<PackCartonDraft>& cartons);
