/*
 * Runs tasks nobody awaits inside a wrapper coroutine that turns any exception into a fatal
 * diagnostics line, and names the exception being handled.
 */
#include "core/async/detached.h"

#include <exception>

#include "core/utilities/logger.h"

namespace {

QCoro::Task<void> runDetached(QCoro::Task<void> task, QString what) {
  try {
    co_await std::move(task);
  } catch (...) {
    fatal(QStringLiteral("%1 failed").arg(what), currentExceptionText());
  }
}

}  // namespace

// The bare throw rethrows the active exception so it can be sorted by type; called with no active
// exception it would end the program, so it belongs only inside a catch handler.
QString currentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown exception");
  }
}

void detached(QCoro::Task<void> task, const QString& what) {
  // The wrapper task is eager and destroys itself when it finishes.
  runDetached(std::move(task), what);
}
