#pragma once

#include <QLoggingCategory>
#include <QString>

// The category of the plain lines that every build writes (unlike the logger's debug lines):
// what the offline queue drops or keeps, pages that could not be built.
Q_DECLARE_LOGGING_CATEGORY(consoleLines)

// A plain line, written through Qt's logging under "tarvolt.console" at info level.
void printLine(const QString& line);
