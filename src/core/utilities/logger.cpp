#include "core/utilities/logger.h"

#include <cstdio>

namespace {
Logger::Sink& sink() {
  static Logger::Sink instance;
  return instance;
}
Logger::Sink& fatalListener() {
  static Logger::Sink instance;
  return instance;
}
}  // namespace

void Logger::setFatalListener(Sink listener) {
  fatalListener() = std::move(listener);
}

Logger::Logger(QString tag) : tag_(std::move(tag)) {}

bool Logger::enabled() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void Logger::setSink(Sink s) {
  sink() = std::move(s);
}

void Logger::write(const QString& line) const {
  if (!enabled()) return;
  if (sink()) {
    sink()(line);
    return;
  }
  const QByteArray bytes = line.toUtf8();
  std::fprintf(stderr, "%s\n", bytes.constData());
  std::fflush(stderr);
}

void Logger::d(const QString& message) const {
  write(tag_ + QStringLiteral(" :: ") + message);
}

void Logger::f(const QString& message, const std::optional<QString>& error) const {
  QString line = tag_ + QStringLiteral(" :: ") + message;
  if (error) line += QStringLiteral(" (") + *error + QLatin1Char(')');
  write(line);
  if (fatalListener()) fatalListener()(line);
}

const Logger& _logger() {
  static const Logger instance(QStringLiteral("im"));
  return instance;
}

void debug(const QString& message) {
  _logger().d(message);
}

void fatal(const QString& message, const std::optional<QString>& error) {
  _logger().f(message, error);
}
