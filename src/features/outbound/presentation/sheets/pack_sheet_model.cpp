/*
 * Holds the pack sheet's editable state in three list models and leaves the rules to
 * pack_sheet_rules. Each edit copies the current rows, changes one of them and hands the whole
 * list back through setRows. Cartons take their keys from nextKey_, which only ever grows, so the
 * view can tell the rows apart after removals. confirm runs the checks, and the sheet's owner
 * reads the drafts once the sheet closes confirmed.
 */
#include "features/outbound/presentation/sheets/pack_sheet_model.h"

#include "core/input/whole_number.h"
#include "l10n/s.h"

namespace psr = pack_sheet_rules;

PackCartonsModel::PackCartonsModel(QStringList lineCodes, QObject* parent)
    : KeyedListModel(parent), lineCodes_(std::move(lineCodes)) {}

QHash<int, QByteArray> PackCartonsModel::roleNames() const {
  return {{BoxNoRole, "boxNo"}, {WeightTextRole, "weightText"}, {QuantitiesRole, "quantities"}};
}

QVariant PackCartonsModel::roleData(const PackCartonRow& row, int role) const {
  switch (role) {
    case BoxNoRole:
      return row.entry.boxNo;
    case WeightTextRole:
      return row.entry.weightText;
    case QuantitiesRole: {
      QStringList texts;
      // Gives one text per line code, in picking order, read from the carton's map. A code missing
      // from the map gives an empty text, and two lines of the same code show the same text.
      for (const QString& code : lineCodes_) texts << row.entry.quantities.value(code);
      return texts;
    }
    default:
      return {};
  }
}

QHash<int, QByteArray> PackConsumablesModel::roleNames() const {
  return {{LabelRole, "label"}, {QuantityTextRole, "quantityText"}};
}

QVariant PackConsumablesModel::roleData(const PackConsumableRow& row, int role) const {
  switch (role) {
    case LabelRole:
      return psr::consumableLabel(row.consumable);
    case QuantityTextRole:
      return row.quantityText;
    default:
      return {};
  }
}

namespace {
QStringList codesOf(const QList<OutboundMove>& moves) {
  QStringList codes;
  for (const OutboundMove& move : moves) codes << move.productCode;
  return codes;
}
}  // namespace

OutboundPackSheetModel::OutboundPackSheetModel(OutboundPicking picking, psr::UnitWeights weights,
                                               QList<ConsumableInfo> consumables, QObject* parent)
    : QObject(parent),
      picking_(std::move(picking)),
      weights_(std::move(weights)),
      lines_(new OutboundMovesModel(this)),
      cartons_(new PackCartonsModel(codesOf(picking_.moves), this)),
      consumables_(new PackConsumablesModel(this)) {
  QList<OutboundMoveRow> lineRows;
  for (int i = 0; i < picking_.moves.size(); ++i) lineRows.append({i, picking_.moves.at(i), false});
  lines_->setRows(lineRows);
  // The sheet opens with a single carton built by firstCarton, which takes key 0; later cartons
  // take keys 1, 2 and so on.
  cartons_->setRows({{nextKey_++, psr::firstCarton(picking_.moves)}});
  QList<PackConsumableRow> consumableRows;
  for (const ConsumableInfo& consumable : consumables) consumableRows.append({consumable, {}});
  consumables_->setRows(consumableRows);
}

QList<psr::CartonEntry> OutboundPackSheetModel::entries() const {
  QList<psr::CartonEntry> list;
  for (const PackCartonRow& row : cartons_->rows()) list.append(row.entry);
  return list;
}

void OutboundPackSheetModel::addCarton() {
  QList<PackCartonRow> rows = cartons_->rows();
  // The box number comes from the carton count after adding: two cartons plus one gives BOX-003.
  rows.append({nextKey_++, psr::addedCarton(picking_.moves, int(rows.size()) + 1)});
  cartons_->setRows(rows);
  Q_EMIT cartonsChanged();
}

void OutboundPackSheetModel::removeCarton(int position) {
  QList<PackCartonRow> rows = cartons_->rows();
  // The last carton stays: there is always one to pack into.
  if (position < 0 || position >= rows.size() || rows.size() < 2) return;
  rows.removeAt(position);
  cartons_->setRows(rows);
  Q_EMIT cartonsChanged();
}

template <class Edit>
void OutboundPackSheetModel::editCarton(int position, Edit edit) {
  QList<PackCartonRow> rows = cartons_->rows();
  if (position < 0 || position >= rows.size()) return;
  edit(rows[position].entry);
  cartons_->setRows(rows);
}

void OutboundPackSheetModel::setBoxNo(int position, const QString& text) {
  editCarton(position, [&](psr::CartonEntry& entry) { entry.boxNo = text; });
}

void OutboundPackSheetModel::setWeightText(int position, const QString& text) {
  editCarton(position, [&](psr::CartonEntry& entry) { entry.weightText = text; });
}

// The quantity is stored per product code, not per line, so typing it on one line changes every
// line with that code.
void OutboundPackSheetModel::setQuantity(int position, int line, const QString& text) {
  if (line < 0 || line >= picking_.moves.size()) return;
  const QString code = picking_.moves.at(line).productCode;
  editCarton(position, [&](psr::CartonEntry& entry) { entry.quantities.insert(code, text); });
}

void OutboundPackSheetModel::setConsumableQuantity(int row, const QString& text) {
  QList<PackConsumableRow> rows = consumables_->rows();
  if (row < 0 || row >= rows.size()) return;
  rows[row].quantityText = text;
  consumables_->setRows(rows);
}

// Rule problems are reported first. Consumable quantities are checked only for size, so an
// unparsable quantity is not reported here, and consumableDrafts leaves it out.
std::optional<QString> OutboundPackSheetModel::validateAll() const {
  if (std::optional<QString> problem = psr::validateAll(picking_.moves, entries(), weights_))
    return problem;
  for (const PackConsumableRow& row : consumables_->rows())
    if (input::typedAmount(row.quantityText).tooLarge) return QStringLiteral("amountTooLarge");
  return std::nullopt;
}

OutboundPackSheetModel::Outcome OutboundPackSheetModel::confirm() {
  const std::optional<QString> problem = validateAll();
  if (!problem) return Outcome::Ready;
  // A weight mismatch raises no message; it returns AskWeight and leaves the question to the
  // sheet.
  if (*problem == QLatin1String("outboundWeightMismatch")) return Outcome::AskWeight;
  // amountTooLarge gets a text that names input::kAmountLimit, while the other problems are
  // catalog keys read through byKey.
  Q_EMIT messageRaised(*problem == QLatin1String("amountTooLarge")
                           ? S::of().amountTooLarge(input::kAmountLimit)
                           : S::of().byKey(*problem));
  return Outcome::Invalid;
}

QList<PackCartonDraft> OutboundPackSheetModel::cartonDrafts() const {
  return psr::cartonDrafts(picking_.moves, entries());
}

QList<PackConsumableDraft> OutboundPackSheetModel::consumableDrafts() const {
  QList<PackConsumableDraft> drafts;
  for (const PackConsumableRow& row : consumables_->rows()) {
    const std::optional<qint64> quantity = psr::wholeNumber(row.quantityText);
    // Only positive whole numbers are sent, so an empty, zero, negative or unparsable quantity
    // leaves that consumable out.
    if (quantity && *quantity > 0) drafts.append({row.consumable.id, *quantity});
  }
  return drafts;
}
