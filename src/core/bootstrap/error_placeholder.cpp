#include "core/bootstrap/error_placeholder.h"

#include <QJSEngine>

namespace {
ErrorPlaceholder::Hook& hook() {
  static ErrorPlaceholder::Hook instance;
  return instance;
}
}  // namespace

void ErrorPlaceholder::install(Hook h) {
  hook() = std::move(h);
}

QString ErrorPlaceholder::failed(const QString& details) const {
  return hook() ? hook()(details) : details;
}

ErrorPlaceholder* ErrorPlaceholder::create(QQmlEngine*, QJSEngine*) {
  return new ErrorPlaceholder;
}
