#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

// Starts a task that nobody awaits. QCoro drops the exceptions of such tasks, so this wrapper
// catches whatever the task throws, logs it under `what` and hands it to the reporter (the
// error-reporting client installs one).
void detached(QCoro::Task<void> task, const QString& what);

// Receives (what, error text) for every failure of a detached task. Replaces the previous one;
// an empty function removes it.
using DetachedErrorReporter = std::function<void(const QString& what, const QString& error)>;
void setDetachedErrorReporter(DetachedErrorReporter reporter);

// The text of the exception currently being handled (for catch (...) blocks).
QString currentExceptionText();
