#pragma once

#include <QString>

#include "features/loading/domain/loading_models.h"
#include "features/loading/domain/loading_scan_check.h"

// How the loading screens word a list. Statuses are wire texts; one the screens do not know is
// shown as it is.
QString loadingStatusLabel(const QString& status);
// Which colour a status is drawn in: "primary" (loading), "loaded", "handover", "tertiary"
// (cancelled) or "outline" (unknown). The page turns the name into the theme's colour.
QString loadingStatusTone(const QString& status);
// "Pickings: 3  ·  Total boxes: 12".
QString loadingCountsText(const LoadingListInfo& list);
// "Received by: …", or "" before the handover.
QString loadingHandoverText(const LoadingListInfo& list);
QString loadingScanRefusalText(LoadingScanRefusal refusal);
