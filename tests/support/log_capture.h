#pragma once

#include <QByteArray>
#include <QStringList>

#include "core/utilities/logger.h"

// Collects, for its lifetime, the lines written under one family of logging categories (the
// logger's by default; "tarvolt.console" for the plain console lines) through Qt's message
// handler, at every level whatever the build turns on by default. Captures nest; other messages go
// to the handler that was there before. A capture made with `Levels::AsConfigured` leaves the
// categories as the logging rules set them, for tests of the rules themselves.
class LogCapture {
 public:
  enum class Levels { All, AsConfigured };
  explicit LogCapture(QByteArray categoryPrefix = Logger::kCategoryPrefix,
                      Levels levels = Levels::All);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(const QString& part) const {
    for (const QString& l : lines)
      if (l.contains(part)) return true;
    return false;
  }
  QStringList lines;

  const QByteArray& prefix() const { return prefix_; }
  const LogCapture* outer() const { return outer_; }
  bool enablesAll() const { return levels_ == Levels::All; }

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

  QByteArray prefix_;
  Levels levels_ = Levels::All;
  QtMessageHandler previous_ = nullptr;
  LogCapture* outer_ = nullptr;
};
