#pragma once

#include <QString>

#include "core/bootstrap/startup_environment.h"

// What a native plugin registers its services on: the parts of start-up that come from the
// machine. A registrar belongs to one plugin, by name; the engine hands them out before the
// application starts, so every part is in place when start-up reads it.
class PluginRegistrar {
 public:
  PluginRegistrar(QString name, StartupEnvironment& environment)
      : name_(std::move(name)), environment_(environment) {}

  const QString& name() const { return name_; }
  StartupEnvironment& environment() { return environment_; }

 private:
  QString name_;
  StartupEnvironment& environment_;
};
