#include "core/widgets/widget_rules.h"

// NaN compares false with everything, so it falls on the narrow side of each threshold.

bool WidgetRules::isWide(qreal windowWidth) {
  return windowWidth >= kWideWidth;
}

bool WidgetRules::limitsPageBody(qreal windowWidth) {
  return windowWidth >= kLimitedBodyWidth;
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

QString WidgetRules::valueOrDash(const QString& value) {
  return value.isEmpty() ? QStringLiteral("-") : value;
}
