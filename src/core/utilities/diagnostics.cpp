/*
 * Sends fatal log lines and page failures to the optional reporter of the instance found in the
 * current registry.
 */
#include "core/utilities/diagnostics.h"

#include "core/registry/service_registry.h"
#include "core/utilities/console.h"

void Diagnostics::fatalLine(const QString& line) const {
  report(QStringLiteral("fatal"), QStringLiteral("log"), line);
}

QString Diagnostics::pageFailed(const QString& details) const {
  // The console line is written before reporting, so it appears even when no reporter is set.
  printLine(details);
  report(QStringLiteral("error"), QStringLiteral("page"), details);
  return details;
}

void Diagnostics::report(const QString& level, const QString& kind, const QString& text) const {
  if (reporter_) reporter_(level, kind, text);
}

Diagnostics* Diagnostics::current() {
  return ServiceRegistry::current().find<Diagnostics>();
}
