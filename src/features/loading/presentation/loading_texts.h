#pragma once

#include <QColor>
#include <QString>

#include "features/loading/domain/loading_models.h"
#include "features/loading/domain/loading_scan_check.h"

class ThemeController;

// How the loading screens word a list. Statuses are wire texts; one the screens do not know is
// shown as it is.
QString loadingStatusLabel(const QString& status);
// The colour a status is drawn in, in the theme on screen: the theme's primary (loading), orange
// (loaded), green (handed over), the tertiary text colour (cancelled) and the outline colour for a
// status the screens do not know.
QColor loadingStatusColor(const QString& status, const ThemeController* theme);
// "Pickings: 3  ·  Total boxes: 12".
QString loadingCountsText(const LoadingListInfo& list);
// "Received by: …", or "" before the handover.
QString loadingHandoverText(const LoadingListInfo& list);
QString loadingScanRefusalText(LoadingScanRefusal refusal);
