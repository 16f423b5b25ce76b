#pragma once

#include <QUrl>

class QGuiApplication;
class QQmlEngine;

// What the host program needs of the application library.
namespace app_entry {
// Prepares an engine for the application's QML module.
void prepareEngine(QQmlEngine& engine);
// The root QML document of the main window.
QUrl mainDocument();
// Starts the application in `application` and runs its event loop; answers the exit status.
// A start-up failure shows its message (in a small window when there is a display, always on
// the console) and ends with status 1.
int exec(QGuiApplication& application);
}  // namespace app_entry
