/*
 * Turns loading-list data into display text and colours: a localized label and a palette colour
 * for each status wire text, a counts line, a handover line and the wording of each scan refusal.
 * Status matching is exact and case-sensitive. An unknown status falls through to its raw text or
 * to the outline colour.
 */
#include "features/loading/presentation/loading_texts.h"

#include "core/themes/status_palette.h"
#include "l10n/s.h"

QString loadingStatusLabel(const QString& status) {
  if (status == QLatin1String("LOADING")) return S::of().loadingStatusLoading();
  if (status == QLatin1String("LOADED")) return S::of().loadingStatusLoaded();
  if (status == QLatin1String("HANDOVER")) return S::of().loadingStatusHandover();
  if (status == QLatin1String("CANCELLED")) return S::of().loadingStatusCancelled();
  return status;
}

QColor loadingStatusColor(const QString& status, const ThemeController* theme) {
  // Loading and cancelled take colours from the theme passed in, while loaded and handed over use
  // fixed palette colours whatever the theme.
  if (status == QLatin1String("LOADING"))
    return StatusPalette::of(StatusPalette::ThemePrimary, theme);
  if (status == QLatin1String("LOADED")) return StatusPalette::of(StatusPalette::DarkOrange);
  if (status == QLatin1String("HANDOVER")) return StatusPalette::of(StatusPalette::DarkGreen);
  if (status == QLatin1String("CANCELLED"))
    return StatusPalette::of(StatusPalette::ThemeTextTertiary, theme);
  return StatusPalette::of(StatusPalette::ThemeOutline, theme);
}

QString loadingCountsText(const LoadingListInfo& list) {
  // The picking count is the number of lines and the boxes come from totalBoxes. For example, 3
  // lines and 12 boxes give "<pickings label>: 3  ·  <boxes label>: 12".
  return S::of().loadingPickingCount() + QStringLiteral(": ") + QString::number(list.lines.size()) +
         QStringLiteral("  ·  ") + S::of().loadingTotalBoxes() + QStringLiteral(": ") +
         QString::number(list.totalBoxes());
}

QString loadingHandoverText(const LoadingListInfo& list) {
  // An empty handoverTo gives an empty string rather than a label with nothing after it.
  if (list.handoverTo.isEmpty()) return {};
  return S::of().loadingHandoverTo() + QStringLiteral(": ") + list.handoverTo;
}

QString loadingScanRefusalText(LoadingScanRefusal refusal) {
  switch (refusal) {
    case LoadingScanRefusal::notOutgoing:
      return S::of().loadingNotOutgoing();
    case LoadingScanRefusal::notPacked:
      return S::of().loadingNotPacked();
    case LoadingScanRefusal::duplicate:
      return S::of().loadingDuplicate();
    case LoadingScanRefusal::warehouseMismatch:
      return S::of().loadingWarehouseMismatch();
    case LoadingScanRefusal::needWarehouse:
      return S::of().loadingNeedWarehouse();
  }
  // Reached only for a value outside the enumerators, which gets empty text.
  return {};
}
