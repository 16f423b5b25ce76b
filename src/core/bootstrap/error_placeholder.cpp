/*
 * A QML singleton that hands a failed page's details to the current Diagnostics, or answers them
 * unchanged when none is registered.
 */
#include "core/bootstrap/error_placeholder.h"

#include <QJSEngine>

#include "core/utilities/diagnostics.h"

QString ErrorPlaceholder::failed(const QString& details) const {
  const Diagnostics* diagnostics = Diagnostics::current();
  return diagnostics ? diagnostics->pageFailed(details) : details;
}

ErrorPlaceholder* ErrorPlaceholder::create(QQmlEngine*, QJSEngine*) {
  return new ErrorPlaceholder;
}
