#pragma once

#include <QUrl>

class QQmlEngine;

// What the host program needs of the application library.
namespace app_entry {
// Prepares an engine for the application's QML module.
void prepareEngine(QQmlEngine& engine);
// The root QML document of the main window.
QUrl mainDocument();
}  // namespace app_entry
