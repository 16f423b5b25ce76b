#include "features/loading/presentation/loading_texts.h"

#include "l10n/s.h"

QString loadingStatusLabel(const QString& status) {
  if (status == QLatin1String("LOADING")) return S::of().loadingStatusLoading();
  if (status == QLatin1String("LOADED")) return S::of().loadingStatusLoaded();
  if (status == QLatin1String("HANDOVER")) return S::of().loadingStatusHandover();
  if (status == QLatin1String("CANCELLED")) return S::of().loadingStatusCancelled();
  return status;
}

QString loadingStatusTone(const QString& status) {
  if (status == QLatin1String("LOADING")) return QStringLiteral("primary");
  if (status == QLatin1String("LOADED")) return QStringLiteral("loaded");
  if (status == QLatin1String("HANDOVER")) return QStringLiteral("handover");
  if (status == QLatin1String("CANCELLED")) return QStringLiteral("tertiary");
  return QStringLiteral("outline");
}

QString loadingCountsText(const LoadingListInfo& list) {
  return S::of().loadingPickingCount() + QStringLiteral(": ") + QString::number(list.lines.size()) +
         QStringLiteral("  ·  ") + S::of().loadingTotalBoxes() + QStringLiteral(": ") +
         QString::number(list.totalBoxes());
}

QString loadingHandoverText(const LoadingListInfo& list) {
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
  return {};
}
