/*
 * Builds a Qt logging category per tag, writes debug and fatal lines through it, passes fatal
 * lines on to Diagnostics, and installs a handler that strips the category from the application's
 * own lines before handing them to the earlier handler or to stderr.
 */
#include "core/utilities/logger.h"

#include <cstdio>
#include <cstring>

#include "core/utilities/diagnostics.h"

// The name must stay declared before the category, which keeps a pointer to its bytes; members are
// initialised in declaration order.
struct Logger::Category {
  Category(const QString& tag, QtMsgType enabledFrom)
      : name(kCategoryPrefix + tag.toUtf8()), category(name.constData(), enabledFrom) {}
  const QByteArray name;
  const QLoggingCategory category;
};

namespace {

QtMsgType defaultLevel() {
  // In a release build even the fatal lines stay off the console unless a rule turns them on;
  // they still reach the diagnostics.
  return Logger::enabled() ? QtDebugMsg : QtFatalMsg;
}

QtMessageHandler& qtHandler() {
  // The handler that was installed before ours; when it is null, writeMessage formats the line and
  // writes it to stderr itself.
  static QtMessageHandler handler = nullptr;
  return handler;
}

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Every category starting with "tarvolt." matches, so console lines are rewritten as well as the
  // logger's.
  const bool ours = context.category && std::strncmp(context.category, "tarvolt.", 8) == 0;
  // Qt writes the application's lines too, as messages of its default category, which it
  // prints without a prefix.
  const QMessageLogContext plain(context.file, context.line, context.function, "default");
  const QMessageLogContext& forwarded = ours ? plain : context;
  if (qtHandler()) {
    qtHandler()(type, forwarded, message);
    return;
  }
  const QByteArray line = qFormatLogMessage(type, forwarded, message).toLocal8Bit();
  std::fprintf(stderr, "%s\n", line.constData());
  std::fflush(stderr);
}

}  // namespace

Logger::Logger(QString tag)
    : tag_(std::move(tag)), category_(std::make_shared<const Category>(tag_, defaultLevel())) {}

const QLoggingCategory& Logger::category() const {
  return category_->category;
}

bool Logger::enabled() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void Logger::d(const QString& message) const {
  qCDebug(category()).noquote() << tag_ + QStringLiteral(" :: ") + message;
}

void Logger::f(const QString& message, const std::optional<QString>& error) const {
  QString line = tag_ + QStringLiteral(" :: ") + message;
  // With tag "im", f("save failed", "disk full") writes "im :: save failed (disk full)".
  if (error) line += QStringLiteral(" (") + *error + QLatin1Char(')');
  qCCritical(category()).noquote() << line;
  // Diagnostics gets the line even when the category is off, as it is in release builds.
  if (const Diagnostics* diagnostics = Diagnostics::current()) diagnostics->fatalLine(line);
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

void installLogOutput() {
  qtHandler() = qInstallMessageHandler(writeMessage);
}
