/*
 * These plain lines are info messages of a category that is on by default, so release builds write
 * them too.
 */
#include "core/utilities/console.h"

Q_LOGGING_CATEGORY(consoleLines, "tarvolt.console", QtInfoMsg)

void printLine(const QString& line) {
  qCInfo(consoleLines).noquote() << line;
}
