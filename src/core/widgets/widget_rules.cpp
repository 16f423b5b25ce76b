/*
 * Answers small layout questions for QML through static functions. The width checks delegate to
 * the breakpoints; the pull and paging checks compare against the header's distance constants.
 */
#include "core/widgets/widget_rules.h"

#include "core/utilities/format_utils.h"

#include "core/layout/breakpoints.h"

// NaN compares false with everything, so it falls on the narrow side of each threshold.

bool WidgetRules::isWide(qreal windowWidth) {
  return Breakpoints::isDetailWide(windowWidth);
}

bool WidgetRules::limitsPageBody(qreal windowWidth) {
  return Breakpoints::isWide(windowWidth);
}

bool WidgetRules::showsBackButton(bool hasBackLabel, bool hasBackAction) {
  return hasBackLabel || hasBackAction;
}

bool WidgetRules::usesDetailHeader(bool hasBackLabel) {
  return hasBackLabel;
}

bool WidgetRules::pullRefreshes(qreal overshoot, bool refreshing) {
  return !refreshing && overshoot >= kPullDistance;
}

bool WidgetRules::wantsNextPage(qreal extentBelow, qreal scrolledFromTop) {
  // After any scroll, the list asks once less than 300 remains below: 250 asks and 350 does not.
  // Unscrolled, it asks only when nothing lies below.
  if (scrolledFromTop > 0) return extentBelow < kNextPageDistance;
  return extentBelow <= 0;
}

QString WidgetRules::valueOrDash(const QString& value) {
  return ::valueOrDash(value);
}

QString WidgetRules::icon(const QString& name, bool filled) {
  // An empty name returns an empty string instead of building an address.
  if (name.isEmpty()) return {};
  return QStringLiteral("qrc:/TarvoltStyle/icons/material/%1/%2.svg")
      .arg(filled ? QStringLiteral("filled") : QStringLiteral("outlined"), name);
}
