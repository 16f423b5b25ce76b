/*
 * Plain functions behind the workbench page's text and choices: recent SKUs, key figures and
 * badges, lot tags, picking subtitles, message kinds, warehouse labels, dialog amounts and the
 * stock card's waiting line. Each works only on its arguments, the string catalog and the
 * typed-amount parser, so they can be called in any order.
 */
#include "features/wms/presentation/wms_rules.h"

#include <algorithm>
#include <limits>

#include "core/errors/saved_for_later.h"
#include "core/input/whole_number.h"
#include "core/state/saved_offline_kind.h"
#include "features/outbound/presentation/picking_state.h"
#include "l10n/s.h"

namespace wms_rules {

// Removing every copy first makes a repeat move to the front instead of appearing twice:
// ["A","B","C"] with "B" gives ["B","A","C"], and the oldest entries beyond kRecentLimit are cut
// from the end.
QStringList recordRecent(QStringList recent, const QString& sku) {
  recent.removeAll(sku);
  recent.prepend(sku);
  while (recent.size() > kRecentLimit) recent.removeLast();
  return recent;
}

QString figureText(std::optional<qint64> value) {
  return value ? QString::number(*value) : QStringLiteral("—");
}

QString badgeText(std::optional<qint64> count, bool wide) {
  // A negative count is treated like 0 and shows no badge; 3 gives "3+" when wide and "3"
  // otherwise.
  if (!count || *count <= 0) return {};
  return QString::number(*count) + (wide ? QStringLiteral("+") : QString());
}

std::optional<QString> expiryText(const std::optional<QString>& expiry) {
  if (!expiry) return std::nullopt;
  // Only the text before the first 'T' is kept; an expiry with no 'T' is shown whole.
  const qsizetype cut = expiry->indexOf(QLatin1Char('T'));
  return cut < 0 ? *expiry : expiry->left(cut);
}

QString lotTagKey(const QString& lotStatus) {
  if (lotStatus == QLatin1String("LOT_EXPIRED")) return QStringLiteral("lotExpired");
  if (lotStatus == QLatin1String("LOT_EXPIRING")) return QStringLiteral("lotExpiring");
  return QStringLiteral("lotNormal");
}

StatusPalette::Color lotTagColor(const QString& lotStatus) {
  if (lotStatus == QLatin1String("LOT_EXPIRED")) return StatusPalette::Red;
  if (lotStatus == QLatin1String("LOT_EXPIRING")) return StatusPalette::Orange;
  return StatusPalette::Green;
}

QString pickingSubtitle(const PickingRecord& picking) {
  const S& s = S::of();
  QStringList parts;
  // The two type checks are separate, so any other picking type adds no type label and only the
  // state may appear.
  if (picking.pickingType == QLatin1String("INCOMING")) parts << s.pickingTypeIncoming();
  if (picking.pickingType == QLatin1String("INTERNAL")) parts << s.pickingTypeInternal();
  // A picking's state reads as on the outbound page; one the client does not know is left out.
  if (const auto state = picking_state::look(picking.derivedState).textKey)
    parts << s.byKey(*state);
  return parts.join(QStringLiteral(" · "));
}

StateHolder::MessageKind messageKind(const QString& key) {
  if (key == QLatin1String("transferSuccess") || key == QLatin1String("stocktakeSuccess"))
    return StateHolder::MessageKind::Success;
  if (key == QLatin1String("wmsQueuedOffline") || key == SavedForLater::serverUnavailableKey())
    return kSavedOfflineKind;
  // Any key not listed above, including an unknown one, is shown as an error.
  return StateHolder::MessageKind::Error;
}

QString warehouseLabel(const WarehouseInfo& warehouse) {
  return warehouse.code + QStringLiteral(" — ") + warehouse.name;
}

std::optional<qint64> stocktakeDifference(const QString& text) {
  const std::optional<qint64> value = input::typedAmount(text).value;
  // Text that does not parse, or parses to 0, gives none, so the dialog refuses it.
  if (!value || *value == 0) return std::nullopt;
  return value;
}

std::optional<qint64> transferQuantity(const QString& text) {
  const std::optional<qint64> value = input::typedAmount(text).value;
  // Here 0 and negative values are refused as well, so only a positive quantity can be moved.
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

QString waitingText(const WmsWaiting& waiting, const QString& warehouse,
                    const QString& productCode) {
  const S& s = S::of();
  auto signedText = [](qint64 change) {
    // Only positive changes get an explicit "+"; negatives carry their own minus and 0 shows as
    // "0".
    return change > 0 ? QStringLiteral("+") + QString::number(change) : QString::number(change);
  };
  QStringList parts;
  for (const StocktakeDraft& stocktake : waiting.stocktakes)
    if (stocktake.warehouseCode == warehouse && stocktake.productCode == productCode)
      parts << s.outboxKindWmsStocktake() + QLatin1Char(' ') + signedText(stocktake.diff);
  for (const InternalTransferDraft& transfer : waiting.transfers) {
    if (transfer.productCode != productCode) continue;
    // Read from the queue's file: kept clear of the one value without a negative.
    const qint64 moved = std::max(transfer.plannedQuantity, -std::numeric_limits<qint64>::max());
    // One transfer counts against the source as minus its quantity and for the destination as plus
    // it: planned 3 shows "-3" when leaving `warehouse` and "+3" when arriving there.
    if (transfer.fromWarehouseCode == warehouse)
      parts << s.outboxKindWmsTransfer() + QLatin1Char(' ') + signedText(-moved);
    else if (transfer.toWarehouseCode == warehouse)
      parts << s.outboxKindWmsTransfer() + QLatin1Char(' ') + signedText(moved);
  }
  // No matching stocktake or transfer gives an empty string, which the card reads as nothing
  // waiting.
  return parts.isEmpty() ? QString() : s.queueWaiting(parts.join(QStringLiteral(", ")));
}

}  // namespace wms_rules
