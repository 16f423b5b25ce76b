#pragma once

#include <QLoggingCategory>
#include <QString>
#include <memory>
#include <optional>

// The application's logger: one line per message, "<tag> :: <message>", written through Qt's
// logging under the category "tarvolt.log.<tag>". Debug lines are on in debug builds and off in
// release builds unless QT_LOGGING_RULES turns them on (or off: "tarvolt.log.*.debug=false").
// A fatal line is a critical message and, in every build, goes to the registry's Diagnostics,
// which reports it. Never pass a token, password or request body to it.
class Logger {
 public:
  explicit Logger(QString tag);

  void d(const QString& message) const;
  void f(const QString& message, const std::optional<QString>& error = std::nullopt) const;

  const QString& tag() const { return tag_; }
  const QLoggingCategory& category() const;

  // Whether this build writes the lines when no logging rule says otherwise.
  static bool enabled();

  static constexpr char kCategoryPrefix[] = "tarvolt.log.";

 private:
  struct Category;
  QString tag_;
  // Shared by copies: a category keeps a pointer to its name.
  std::shared_ptr<const Category> category_;
};

// The shared logger, tagged "im".
const Logger& _logger();

void debug(const QString& message);
void fatal(const QString& message, const std::optional<QString>& error = std::nullopt);

// Makes the application's own lines reach the console as they are ("im :: ..."), without Qt's
// category prefix; every other message is written as Qt writes it. Called once by the program.
void installLogOutput();
