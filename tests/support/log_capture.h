#pragma once

#include <QStringList>

#include "core/utilities/logger.h"

// Collects the logger's lines for the lifetime of the fixture.
class LogCapture {
 public:
  LogCapture() {
    Logger::setSink([this](const QString& line) { lines << line; });
  }
  ~LogCapture() { Logger::setSink({}); }
  bool contains(const QString& part) const {
    for (const QString& l : lines)
      if (l.contains(part)) return true;
    return false;
  }
  QStringList lines;
};
