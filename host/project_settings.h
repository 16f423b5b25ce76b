#pragma once

#include <QStringList>
#include <functional>
#include <memory>

#include "app/app_entry.h"

class QQmlApplicationEngine;

// What the host tells the engine about the application it runs. The library is linked with the
// program (found in the folder "data" beside it) and finds its assets there itself.
struct ProjectSettings {
  // Starts the application in the engine and answers what must outlive the engine.
  using EntryPoint =
      std::function<std::unique_ptr<app_entry::Run>(QQmlApplicationEngine&, app_entry::Launch)>;

  // The launch arguments: the program's arguments after its name, in order.
  QStringList entryArguments;
  // The application library's entry.
  EntryPoint entryPoint = &app_entry::start;
};
