#include "host_main.h"

#include <QGuiApplication>

#include "host_window.h"
#include "launch_arguments.h"
#include "quit_signals.h"

#ifdef Q_OS_WIN
#include <objbase.h>

#include "win32/console.h"
#endif

int hostMain(int argc, char* argv[], ProjectSettings::EntryPoint entryPoint) {
#ifdef Q_OS_WIN
  win32::prepareConsole();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
  ProjectSettings project;
  project.entryArguments = collectLaunchArguments(argc, argv);
  project.entryPoint = std::move(entryPoint);

  QGuiApplication application(argc, argv);
  // Asked to end by the system (SIGTERM, SIGINT): the same end as a closed window, so that the
  // application's stores are closed (the offline queue's last removals committed).
  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::received, &application,
                   [] { QCoreApplication::exit(0); });
  HostWindow window(std::move(project));
  if (!window.open(QStringLiteral("Tarvolt WMS"), QPoint(10, 10), QSize(1280, 720))) return 1;
  window.setEndLoopOnClose(true);
  const int status = QGuiApplication::exec();
#ifdef Q_OS_WIN
  CoUninitialize();
#endif
  return status;
}
