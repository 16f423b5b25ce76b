#pragma once

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "project_settings.h"

// Stands in for the application's entry: records what the host hands it and builds a plain
// hidden window, which it hands back as its first frame only when the test says so (start-up
// has ended).
struct FakeEntry {
  ProjectSettings::EntryPoint entryPoint() {
    return [this](QQmlApplicationEngine& engine,
                  app_entry::Launch launch) -> std::unique_ptr<app_entry::Run> {
      ++starts;
      arguments = launch.arguments;
      environment = launch.environment;
      firstFrame = launch.firstFrame;
      engine.loadData(
          "import QtQuick\nWindow { visible: false; color: \"green\"; width: 200; height: 100 }");
      window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
      if (onStart) onStart(*this);
      return nullptr;
    };
  }
  // Start-up has ended: the application hands over its window.
  void releaseFirstFrame() { firstFrame(window); }

  int starts = 0;
  QStringList arguments;
  StartupEnvironment environment;
  std::function<void(QQuickWindow*)> firstFrame;
  QPointer<QQuickWindow> window;
  // Runs at the end of the entry.
  std::function<void(FakeEntry&)> onStart;
};
