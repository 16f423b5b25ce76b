#pragma once

#include <QString>
#include <functional>
#include <optional>

// The application's console logger: one line per message, "<tag> :: <message>". Writes only in
// debug builds; a release build writes nothing through it. Never pass a token, password or
// request body to it.
class Logger {
 public:
  explicit Logger(QString tag);

  void d(const QString& message) const;
  void f(const QString& message, const std::optional<QString>& error = std::nullopt) const;

  const QString& tag() const { return tag_; }

  // Whether this build writes log lines at all.
  static bool enabled();

  // Where lines go (stderr by default). Tests capture lines through it; an empty function
  // restores the console.
  using Sink = std::function<void(const QString& line)>;
  static void setSink(Sink sink);

  // Hears every fatal line, in every build (the error-reporting client reports them). An empty
  // function removes it.
  static void setFatalListener(Sink listener);

 private:
  void write(const QString& line) const;
  QString tag_;
};

// The shared logger, tagged "im".
const Logger& _logger();

void debug(const QString& message);
void fatal(const QString& message, const std::optional<QString>& error = std::nullopt);
