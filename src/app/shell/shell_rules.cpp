#include "app/shell/shell_rules.h"

#include <array>

#include "app_router/route_table.h"

namespace {
const std::array<QString, ShellRules::kDestinationCount> kLocations{
    QStringLiteral("/"), QStringLiteral("/approval"), QStringLiteral("/wms")};
}  // namespace

bool ShellRules::isWide(qreal width) {
  return width >= kWideWidth;
}

int ShellRules::pathSegmentCount(const QString& location) {
  return int(splitLocation(location).path.split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

bool ShellRules::showsBottomBar(qreal width, const QString& shellLocation) {
  return !isWide(width) && pathSegmentCount(shellLocation) < 3;
}

int ShellRules::selectedIndexFor(const QString& location) {
  if (location == kLocations[0]) return 0;
  for (int i = 1; i < kDestinationCount; ++i)
    if (location.startsWith(kLocations[size_t(i)])) return i;
  return -1;
}

QString ShellRules::destinationLocation(int index) {
  if (index < 0 || index >= kDestinationCount) return {};
  return kLocations[size_t(index)];
}
