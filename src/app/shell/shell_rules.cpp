/*
 * Answers the shells' layout questions as static functions over the breakpoints, the router's
 * location splitting and the branch destinations.
 */
#include "app/shell/shell_rules.h"

#include "app/shell/navigation_destinations.h"
#include "app_router/route_table.h"
#include "core/layout/breakpoints.h"

bool ShellRules::isWide(qreal width) {
  return Breakpoints::isWide(width);
}

int ShellRules::pathSegmentCount(const QString& location) {
  // Query and fragment are dropped first: "/wms/asn?x=1" counts 2.
  return int(splitLocation(location).path.split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

bool ShellRules::showsBottomBar(qreal width, const QString& shellLocation) {
  return !isWide(width) && pathSegmentCount(shellLocation) < 3;
}

int ShellRules::selectedIndexFor(const QString& location) {
  const auto& destinations = NavigationDestinations::branches();
  // The dashboard's "/" starts every location: it is chosen only by an exact match.
  if (location == destinations.first().location) return 0;
  // Matching is by plain prefix, so "/approval/5" belongs to approvals; the first match in branch
  // order wins.
  for (int i = 1; i < destinations.size(); ++i)
    if (location.startsWith(destinations.at(i).location)) return i;
  return -1;
}

QString ShellRules::destinationLocation(int index) {
  const auto& destinations = NavigationDestinations::branches();
  if (index < 0 || index >= destinations.size()) return {};
  return destinations.at(index).location;
}
