#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "features/consumable/domain/consumable_info.h"
#include "features/outbound/domain/outbound_models.h"

// The pack sheet's decisions: how its texts are read, how cartons are numbered, what is checked
// before packing and what is sent.
namespace pack_sheet_rules {

// One carton as typed: box number, gross weight and, per product code, the quantity text. Lines
// of one product code share one quantity.
struct CartonEntry {
  QString boxNo;
  QString weightText;
  QHash<QString, QString> quantities;
  bool operator==(const CartonEntry&) const = default;
};

// Product code → unit weight in grams; a code that is missing or without a value has no known
// weight.
using UnitWeights = QHash<QString, std::optional<qint64>>;

// The value of a whole number typed with optional blanks around it and an optional sign; none for
// anything else (empty, letters, a decimal, a number beyond 64 bits).
std::optional<qint64> wholeNumber(const QString& text);

// "BOX-" and the carton's number, zero-padded to three digits (BOX-002, BOX-1000).
QString boxNumberFor(int cartonCount);

// The carton the sheet opens with: "BOX-001" holding every line's planned quantity.
CartonEntry firstCarton(const QList<OutboundMove>& lines);
// A carton added later: numbered after the count it makes, every quantity "0".
CartonEntry addedCarton(const QList<OutboundMove>& lines, int cartonCount);

// The catalog key of the first problem, none when the entries can be packed. In this order: box
// numbers (required, distinct after trimming), a quantity or weight beyond the typed amount's
// limit ("amountTooLarge", input::kAmountLimit), negative quantities, per-line totals against the
// plan, then the weight of each weighed carton (more than 30 % off what its contents weigh).
std::optional<QString> validateAll(const QList<OutboundMove>& lines,
                                   const QList<CartonEntry>& cartons, const UnitWeights& weights);

// The cartons sent: every carton with a box number, in order, with its positive lines. A gross
// weight below 1 gram is no weight, since the server cannot store a carton weighing nothing.
QList<PackCartonDraft> cartonDrafts(const QList<OutboundMove>& lines,
                                    const QList<CartonEntry>& cartons);

// The consumables the sheet offers: the enabled ones, none for a picking packed already (a repack
// issues nothing).
QList<ConsumableInfo> offeredConsumables(const OutboundPicking& picking,
                                         const QList<ConsumableInfo>& all);

// A consumable's row text: name, code in full-width brackets and the stock on hand.
QString consumableLabel(const ConsumableInfo& consumable);

}  // namespace pack_sheet_rules
