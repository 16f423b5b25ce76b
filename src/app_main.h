#pragma once

#include <qcoro/qcorotask.h>

#include "core/bootstrap/startup_environment.h"

class QQmlApplicationEngine;
class QQuickWindow;

namespace app_main {

// The application's entry: start-up with every step awaited, then the application, under the
// error-reporting client when its address is usable. Throws what start-up throws; the window is
// not shown then.
QCoro::Task<void> main(QQmlApplicationEngine* engine, StartupEnvironment env);

// Mounts the root object and the main window and shows the window once its content is built.
QQuickWindow* run(QQmlApplicationEngine& engine);

}  // namespace app_main
