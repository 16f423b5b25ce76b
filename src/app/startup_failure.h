#pragma once

#include <QString>
#include <exception>

class QQmlEngine;
class QQuickWindow;
struct StartupEnvironment;

// What the user sees when the program cannot start.
namespace startup_failure {

// The message for a start-up failure, in the stored language where the preference store can be
// read: the known causes in words of the catalog (another copy runs, no keyring answers), any
// other failure with its own text.
QString message(std::exception_ptr failure, const StartupEnvironment& env);

// The window that shows `message`; null when it cannot be built.
QQuickWindow* showWindow(QQmlEngine& engine, const QString& message);

}  // namespace startup_failure
