#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>

#include "core/bootstrap/startup_environment.h"

class QQmlApplicationEngine;
class QQuickWindow;

namespace app_main {

// The application's entry: start-up with every step awaited, then the application, under the
// error-reporting client when its address is usable. Answers the main window, built and still
// hidden: its first frame is ready and the host shows it. Throws what start-up throws.
QCoro::Task<QQuickWindow*> main(QQmlApplicationEngine* engine, StartupEnvironment env);

// What start-up leaves until the first page is on screen (app_init::openOutbox): run once the
// window, now shown, has presented its first frame, or after `fallback` when it presents none
// (a window that starts minimised), so the queue never waits for a frame that does not come.
void afterFirstFrame(QQuickWindow* window,
                     std::chrono::milliseconds fallback = std::chrono::seconds(1));

}  // namespace app_main
