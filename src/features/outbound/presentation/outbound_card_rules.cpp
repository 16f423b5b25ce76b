/*
 * Pure functions behind the outbound page: they trim and check scanned and routed numbers, derive
 * each card button's visibility and enabled state from the picking's state, map message keys to
 * catalog keys, and filter and total pickings for the wide table. Nothing here keeps state between
 * calls.
 */
#include "features/outbound/presentation/outbound_card_rules.h"

#include <QSet>
#include <algorithm>

#include "core/errors/saved_for_later.h"
#include "core/utilities/format_utils.h"
#include "core/utilities/saturating_sum.h"
#include "l10n/s.h"

namespace outbound_card_rules {

std::optional<QString> scannedNumber(const QString& fieldText) {
  const QString number = fieldText.trimmed();
  if (number.isEmpty()) return std::nullopt;
  return number;
}

std::optional<QString> openingNumber(const QVariantMap& queryParameters) {
  const QString number = queryParameters.value(QStringLiteral("number")).toString();
  if (number.isEmpty()) return std::nullopt;
  return number;
}

// `open` and the validate rule both come from canValidate, so photo, validate and cancel are
// enabled in the same states.
CardButtons cardButtons(const OutboundPicking& picking, bool locked) {
  const QString& s = picking.state;
  const bool open = picking.canValidate();
  const auto rule = [locked](bool shown, bool enabled) {
    // A hidden button is never enabled, and `locked` disables every button whatever the state.
    return ButtonRule{shown, shown && enabled && !locked};
  };
  CardButtons b;
  b.confirm = rule(true, s == QLatin1String("DRAFT"));
  b.validate = rule(true, picking.canValidate());
  b.pick = rule(true, s == QLatin1String("CONFIRMED"));
  b.check = rule(true, s == QLatin1String("CONFIRMED") || s == QLatin1String("PICKED"));
  b.pack = rule(true, picking.canPack());
  b.photo = rule(true, open);
  // These two buttons are shown only in the listed states but, once shown, are enabled unless
  // locked; a CONFIRMED picking, for example, shows neither.
  b.cartonPhotos = rule(
      s == QLatin1String("PACKED") || s == QLatin1String("CHECKED") || s == QLatin1String("DONE"),
      true);
  b.captureSn = rule(
      s == QLatin1String("PICKED") || s == QLatin1String("CHECKED") || s == QLatin1String("PACKED"),
      true);
  b.viewPhotos = rule(true, true);
  b.cancel = rule(true, open);
  return b;
}

QString messageTextKey(const QString& messageKey) {
  static const QSet<QString> known = {
      QStringLiteral("outboundNotFound"),      QStringLiteral("outboundRejected"),
      QStringLiteral("outboundUnauthorized"),  QStringLiteral("outboundNetwork"),
      QStringLiteral("outboundQueuedOffline"), QStringLiteral("outboundConfirmed"),
      QStringLiteral("outboundValidated"),     QStringLiteral("outboundPicked"),
      QStringLiteral("outboundChecked"),       QStringLiteral("outboundPacked"),
      QStringLiteral("outboundCancelled"),     QStringLiteral("outboundPhotoSaved"),
      QStringLiteral("outboundPhotoFailed"),   QStringLiteral("outboundAlreadyWaiting"),
      SavedForLater::serverUnavailableKey(),   QStringLiteral("outboundPackAlreadyWaiting")};
  // The set lists every key the page has a text for, the shared server-unavailable key included;
  // anything else, an empty key too, falls back to the unknown failure's text.
  return known.contains(messageKey) ? messageKey : QStringLiteral("outboundUnknown");
}

// One step ahead along DRAFT, CONFIRMED, PICKED, CHECKED, PACKED; DONE, CANCELLED and any other
// text give no button.
std::optional<QString> nextStepKey(const QString& state) {
  if (state == QLatin1String("DRAFT")) return QStringLiteral("outboundConfirm");
  if (state == QLatin1String("CONFIRMED")) return QStringLiteral("outboundPick");
  if (state == QLatin1String("PICKED")) return QStringLiteral("outboundCheck");
  if (state == QLatin1String("CHECKED")) return QStringLiteral("outboundPack");
  if (state == QLatin1String("PACKED")) return QStringLiteral("outboundValidate");
  return std::nullopt;
}

QList<FilterChip> filterChips() {
  // The empty value is the "all states" chip.
  return {{QString(), QStringLiteral("approvalFilterAll")},
          {QStringLiteral("DRAFT"), QStringLiteral("outboundStateDraft")},
          {QStringLiteral("CONFIRMED"), QStringLiteral("outboundStateConfirmed")},
          {QStringLiteral("PICKED"), QStringLiteral("outboundStatePicked")},
          {QStringLiteral("DONE"), QStringLiteral("outboundStateDone")}};
}

QList<OutboundPicking> filtered(const QList<OutboundPicking>& recent,
                                const std::optional<QString>& stateFilter) {
  // No filter returns the list as it is; a filter matches the state text exactly.
  if (!stateFilter) return recent;
  QList<OutboundPicking> shown;
  std::copy_if(recent.begin(), recent.end(), std::back_inserter(shown),
               [&](const OutboundPicking& p) { return p.state == *stateFilter; });
  return shown;
}

VerifyOutcome verifySku(const OutboundPicking& picking, const QString& scanned,
                        const std::optional<QString>& highlighted) {
  const QString code = scanned.trimmed();
  // A blank scan returns the highlight it was given, so a highlight from an earlier match stays.
  if (code.isEmpty()) return {std::nullopt, highlighted};
  const bool matched = std::any_of(picking.moves.begin(), picking.moves.end(),
                                   [&](const OutboundMove& m) { return m.productCode == code; });
  // A miss clears the highlight; a hit highlights the trimmed code, not the raw scan.
  if (!matched) return {QStringLiteral("outboundSkuMissed"), std::nullopt};
  return {QStringLiteral("outboundSkuMatched"), code};
}

QString consigneeText(const OutboundPicking& picking) {
  return valueOrDash(picking.partnerCode, kEmDash);
}

qint64 plannedTotal(const OutboundPicking& picking) {
  qint64 total = 0;
  // Saturating addition keeps a huge planned total capped instead of wrapping negative.
  for (const OutboundMove& m : picking.moves) total = saturatingAdd(total, m.plannedQuantity);
  return total;
}

}  // namespace outbound_card_rules
