#pragma once

#include <qcoro/qcorotask.h>

#include "core/bootstrap/startup_environment.h"

class QQmlApplicationEngine;
class QQuickWindow;

namespace app_main {

// The application's entry: start-up with every step awaited, then the application, under the
// error-reporting client when its address is usable. Answers the main window, built and still
// hidden: its first frame is ready and the host shows it. Throws what start-up throws.
QCoro::Task<QQuickWindow*> main(QQmlApplicationEngine* engine, StartupEnvironment env);

// Mounts the root object and builds the main window, hidden.
QQuickWindow* run(QQmlApplicationEngine& engine);

}  // namespace app_main
