#include "app/app_entry.h"

#include <qcoro/qcoroqml.h>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlEngine>
#include <QQuickWindow>

#include "app/startup_failure.h"
#include "app_main.h"
#include "core/async/detached.h"
#include "core/bootstrap/instance_lock.h"
#include "core/navigation/app_urls.h"
#include "core/registry/service_registry.h"
#include "core/utilities/console.h"
#include "core/utilities/logger.h"
#include "core/widgets/remote_image.h"
#include "style/tarvolt_style.h"

namespace {

bool hasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

// Shows why start-up failed and ends the program with status 1 (once the window is closed, when
// there is one).
void showStartupFailure(QQmlEngine& engine, const QString& message) {
  printLine(message);
  if (!hasDisplay() || !startup_failure::showWindow(engine, message)) {
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    return;
  }
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp,
                   [] { QCoreApplication::exit(1); });
}

// Takes the single-copy lock (kept in `lock` for the whole run), starts the application and hands
// its main window to `launch.firstFrame`.
QCoro::Task<void> start(QQmlApplicationEngine* engine, std::unique_ptr<InstanceLock>* lock,
                        app_entry::Launch launch) {
  const StartupEnvironment env = launch.environment;
  try {
    *lock = InstanceLock::acquire(env.dataDir);
    QQuickWindow* window = co_await app_main::main(engine, env);
    if (launch.firstFrame) {
      launch.firstFrame(window);
    } else {
      window->show();
    }
    // The offline queue's file is opened once the first page is on screen.
    app_main::afterFirstFrame(window);
  } catch (...) {
    showStartupFailure(*engine, startup_failure::message(std::current_exception(), env));
  }
}

}  // namespace

void app_entry::prepareEngine(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/"));
  QCoro::Qml::registerTypes();
  tarvolt_style::install(engine);
  // Pictures from the server's addresses are loaded through it, raster formats only.
  remote_image::install(engine);
}

QUrl app_entry::mainDocument() {
  return AppUrls::url(AppUrls::MainWindow);
}

app_entry::Run::Run() {
  installLogOutput();
  previous_ = ServiceRegistry::setCurrent(&registry_);
}

app_entry::Run::~Run() {
  ServiceRegistry::setCurrent(previous_);
}

std::unique_ptr<app_entry::Run> app_entry::start(QQmlApplicationEngine& engine, Launch launch) {
  auto run = std::make_unique<Run>();
  prepareEngine(engine);
  detached(::start(&engine, &run->lock_, std::move(launch)), QStringLiteral("start-up"));
  return run;
}
