#pragma once

#include <QString>
#include <functional>

// Where the application's own failures go: fatal log lines (among them every failure of work
// that was started and not awaited, see detached()) and pages that could not be built. One
// instance is the registry's entry; the error-reporting client becomes its reporter when it
// starts, and without one a failure is only written to the console.
class Diagnostics {
 public:
  // Gets each failure: level ("fatal" or "error"), kind ("log" or "page") and its text.
  using Reporter =
      std::function<void(const QString& level, const QString& kind, const QString& text)>;

  // Replaces the reporter; an empty function removes it.
  void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }

  // A fatal log line (already written by the logger, in every build).
  void fatalLine(const QString& line) const;
  // A page could not be built: writes the details in every build, reports them and answers the
  // text that the page's placeholder shows.
  QString pageFailed(const QString& details) const;

  // The current registry's instance; null when it has none.
  static Diagnostics* current();

 private:
  void report(const QString& level, const QString& kind, const QString& text) const;

  Reporter reporter_;
};
