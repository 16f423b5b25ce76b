#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

// Starts a task that nobody awaits. QCoro drops the exceptions of such tasks, so this wrapper
// catches whatever the task throws and writes it as a fatal line "<what> failed (<error>)",
// which the diagnostics report.
void detached(QCoro::Task<void> task, const QString& what);

// The text of the exception currently being handled (for catch (...) blocks).
QString currentExceptionText();
