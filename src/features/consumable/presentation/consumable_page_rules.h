#pragma once

#include <QString>
#include <optional>
#include <variant>

#include "features/consumable/domain/consumable_info.h"

// The consumables page's decisions, as plain functions.
namespace consumable_rules {

// Whether `info` passes the search: the text, trimmed and in lower case, is empty or found in
// the code or the name in lower case.
bool matches(const ConsumableInfo& info, const QString& search);

// "Name（CODE）": the card's first line.
QString title(const ConsumableInfo& info);
// "WH · Quantity: 12 PCS / Safety stock: 5": the card's second line; the safety part only for a
// safety stock of 1 or more.
QString detail(const ConsumableInfo& info);
// "Name · Quantity: 12": what the adjustment dialog says about the consumable.
QString summary(const ConsumableInfo& info);

// What the adjustment dialog hands back when its input is valid.
struct AdjustInput {
  qint64 quantity = 0;                 // positive
  QString reason;                      // trimmed, not empty
  std::optional<QString> referenceNo;  // trimmed; none when blank

  friend bool operator==(const AdjustInput&, const AdjustInput&) = default;
};

// Reads the dialog's fields: the quantity must be a whole number above 0 within the typed
// amount's limit (input::typedAmount; "amountTooLarge" beyond it), checked first; then
// the reason must not be blank. Gives the input, or the catalog key of what is wrong.
std::variant<AdjustInput, QString> readAdjustInput(const QString& quantityText,
                                                   const QString& reason, const QString& reference);

// The stock change of an adjustment: the quantity for stock in, its negation for an issue.
qint64 delta(qint64 quantity, bool stockIn);

}  // namespace consumable_rules
