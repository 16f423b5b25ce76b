#pragma once

#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/bootstrap/startup_environment.h"
#include "core/registry/service_registry.h"

class InstanceLock;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickWindow;

// What the host program needs of the application library.
namespace app_entry {

// Prepares an engine for the application's QML module.
void prepareEngine(QQmlEngine& engine);
// The root QML document of the main window.
QUrl mainDocument();

// What the host hands the application when it starts it.
struct Launch {
  // The program's arguments after its name, in order; the application does not read them.
  QStringList arguments;
  // What start-up takes from the machine, with the host's plugins in place.
  StartupEnvironment environment = StartupEnvironment::product();
  // Called once with the main window, built and still hidden, when its first frame is ready:
  // the host shows it. When unset the window shows itself.
  std::function<void(QQuickWindow*)> firstFrame;
};

// One run of the application: the process's service registry and the single-copy lock. The
// engine's objects use the registry, so the run must outlive the engine it was started in.
class Run {
 public:
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

 private:
  friend std::unique_ptr<Run> start(QQmlApplicationEngine& engine, Launch launch);
  // The lock is let go only after the registry's instances, which write the stored state.
  std::unique_ptr<InstanceLock> lock_;
  ServiceRegistry registry_;
  ServiceRegistry* previous_ = nullptr;
};

// The application's entry: prepares `engine` and starts the application in it (start-up with
// every step awaited, then the main window, handed to `launch.firstFrame`). A start-up failure
// shows its message (in a small window when there is a display, always on the console) and ends
// the event loop with status 1. Answers the run, which the caller keeps until `engine` is gone.
std::unique_ptr<Run> start(QQmlApplicationEngine& engine, Launch launch);

}  // namespace app_entry
