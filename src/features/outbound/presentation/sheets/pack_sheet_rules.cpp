/*
 * Pure rules behind the pack sheet, working only on the text the user typed. They parse whole
 * numbers, number boxes, seed cartons, validate a set of cartons against the picking and turn
 * cartons into drafts. Quantities are kept per distinct product code, so lines sharing a code are
 * checked and drafted as one total. validateAll and cartonDrafts parse the same text with
 * wholeNumber.
 */
#include "features/outbound/presentation/sheets/pack_sheet_rules.h"

#include <QSet>
#include <QStringList>

#include "core/input/whole_number.h"

namespace pack_sheet_rules {

namespace {

// The product codes of the lines, each once, in the order they first appear.
QStringList distinctCodes(const QList<OutboundMove>& lines) {
  QStringList codes;
  for (const OutboundMove& line : lines)
    if (!codes.contains(line.productCode)) codes << line.productCode;
  return codes;
}

// A carton that holds something: its weight when one was entered and its positive lines.
struct CountedCarton {
  std::optional<qint64> weight;
  QList<std::pair<QString, qint64>> lines;
};

// The weight the contents should have; none when a product's unit weight is unknown or the sum
// does not fit.
std::optional<qint64> expectedWeight(const CountedCarton& carton, const UnitWeights& weights) {
  qint64 sum = 0;
  for (const auto& [code, quantity] : carton.lines) {
    const std::optional<qint64> unit = weights.value(code);
    if (!unit) return std::nullopt;
    qint64 part = 0;
    // If quantity times unit weight, or the running sum, goes past qint64, the carton gets no
    // expected weight and its weight check is skipped.
    if (qMulOverflow(quantity, *unit, &part) || qAddOverflow(sum, part, &sum)) return std::nullopt;
  }
  return sum;
}

bool outOfTolerance(qint64 weight, qint64 expected) {
  // |weight - expected| > 0.3 × expected, in integers so that 1300 against 1000 still passes.
  const __int128 difference = __int128(weight) - __int128(expected);
  const __int128 magnitude = difference < 0 ? -difference : difference;
  return magnitude * 10 > __int128(expected) * 3;
}

}  // namespace

std::optional<qint64> wholeNumber(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype start = 0;
  // A leading sign is allowed, so "-3" parses to -3 and validateAll then rejects it. A lone sign,
  // an empty text or any non-digit, inner spaces included, gives none.
  if (trimmed.startsWith(QLatin1Char('-')) || trimmed.startsWith(QLatin1Char('+'))) start = 1;
  if (trimmed.size() == start) return std::nullopt;
  for (qsizetype i = start; i < trimmed.size(); ++i) {
    const QChar c = trimmed.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  bool ok = false;
  const qint64 value = trimmed.toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString boxNumberFor(int cartonCount) {
  // The number is padded with zeros to at least three digits: 7 gives BOX-007 and 1234 gives
  // BOX-1234.
  return QStringLiteral("BOX-") + QStringLiteral("%1").arg(cartonCount, 3, 10, QLatin1Char('0'));
}

CartonEntry firstCarton(const QList<OutboundMove>& lines) {
  CartonEntry carton{boxNumberFor(1), {}, {}};
  for (const OutboundMove& line : lines)
    if (!carton.quantities.contains(line.productCode))
      carton.quantities.insert(line.productCode, QString::number(line.plannedQuantity));
  return carton;
}

CartonEntry addedCarton(const QList<OutboundMove>& lines, int cartonCount) {
  CartonEntry carton{boxNumberFor(cartonCount), {}, {}};
  for (const OutboundMove& line : lines)
    carton.quantities.insert(line.productCode, QStringLiteral("0"));
  return carton;
}

std::optional<QString> validateAll(const QList<OutboundMove>& lines,
                                   const QList<CartonEntry>& cartons, const UnitWeights& weights) {
  const QStringList codes = distinctCodes(lines);
  QSet<QString> earlierBoxes;
  QList<CountedCarton> counted;
  QHash<QString, qint64> totals;
  for (const CartonEntry& carton : cartons) {
    const QString box = carton.boxNo.trimmed();
    if (box.isEmpty()) return QStringLiteral("outboundBoxNoRequired");
    if (earlierBoxes.contains(box)) return QStringLiteral("outboundBoxNoDuplicate");
    earlierBoxes.insert(box);
    if (input::typedAmount(carton.weightText).tooLarge) return QStringLiteral("amountTooLarge");
    for (const QString& code : codes)
      if (input::typedAmount(carton.quantities.value(code)).tooLarge)
        return QStringLiteral("amountTooLarge");
    CountedCarton held;
    for (const QString& code : codes) {
      // An empty or unparsable quantity counts as 0; only a parsed negative number is rejected.
      const qint64 quantity = wholeNumber(carton.quantities.value(code)).value_or(0);
      if (quantity < 0) return QStringLiteral("outboundPackQtyInvalid");
      if (quantity > 0) held.lines.append({code, quantity});
    }
    // A carton holding nothing is left out of the totals and the weight check, whatever its weight
    // text says.
    if (held.lines.isEmpty()) continue;
    const std::optional<qint64> weight = wholeNumber(carton.weightText);
    if (weight && *weight >= 1) held.weight = weight;
    for (const auto& [code, quantity] : held.lines) {
      qint64& total = totals[code];
      // The total stays at the qint64 maximum on overflow, so a huge sum still differs from the
      // plan and fails the next check.
      if (qAddOverflow(total, quantity, &total)) total = std::numeric_limits<qint64>::max();
    }
    counted.append(held);
  }
  // Each line is compared with its code's total across all cartons: a plan of 5 split as 3 and 2
  // passes, while 3 and 3 fails.
  for (const OutboundMove& line : lines)
    if (totals.value(line.productCode) != line.plannedQuantity)
      return QStringLiteral("outboundQtySumMismatch");
  for (const CountedCarton& carton : counted) {
    const std::optional<qint64> expected = expectedWeight(carton, weights);
    // Cartons with no positive weight, with an unknown unit weight, or with an expected weight of
    // 0 are not weight-checked.
    if (!carton.weight || !expected || *expected <= 0) continue;
    if (outOfTolerance(*carton.weight, *expected)) return QStringLiteral("outboundWeightMismatch");
  }
  return std::nullopt;
}

QList<PackCartonDraft> cartonDrafts(const QList<OutboundMove>& lines,
                                    const QList<CartonEntry>& cartons) {
  const QStringList codes = distinctCodes(lines);
  QList<PackCartonDraft> drafts;
  for (const CartonEntry& carton : cartons) {
    const QString box = carton.boxNo.trimmed();
    // Cartons without a box number are not sent, while empty cartons that have one are sent with
    // no lines.
    if (box.isEmpty()) continue;
    PackCartonDraft draft;
    draft.boxNo = box;
    const std::optional<qint64> weight = wholeNumber(carton.weightText);
    if (weight && *weight >= 1) draft.grossWeightG = weight;
    for (const QString& code : codes) {
      const std::optional<qint64> quantity = wholeNumber(carton.quantities.value(code));
      if (quantity && *quantity > 0) draft.lines.append({code, *quantity});
    }
    drafts.append(draft);
  }
  return drafts;
}

QList<ConsumableInfo> offeredConsumables(const OutboundPicking& picking,
                                         const QList<ConsumableInfo>& all) {
  QList<ConsumableInfo> offered;
  // A PACKED picking is offered no consumables, in line with the sheet coroutine, which does not
  // fetch them for such a picking.
  if (picking.state == QLatin1String("PACKED")) return offered;
  for (const ConsumableInfo& consumable : all)
    if (consumable.enable) offered.append(consumable);
  return offered;
}

QString consumableLabel(const ConsumableInfo& consumable) {
  return consumable.name + QStringLiteral("（") + consumable.code + QStringLiteral("）· 库存 ") +
         QString::number(consumable.quantity);
}

}  // namespace pack_sheet_rules
