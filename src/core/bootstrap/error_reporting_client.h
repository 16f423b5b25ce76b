#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <optional>

class Diagnostics;
class QNetworkAccessManager;

// Where error reports go, read from the error-reporting address
// "<scheme>://<public key>@<host>[:<port>]/<path prefix>/<project>".
struct ErrorReportTarget {
  // The project's envelope endpoint: <scheme>://<host>[:<port>]/<path
  // prefix>/api/<project>/envelope/
  QUrl endpoint;
  QString publicKey;

  // Nothing for an address that is not usable or has no public key.
  static std::optional<ErrorReportTarget> parse(const QString& address);
};

// A small client of the error-reporting service's HTTP envelope protocol. It reports fatal log
// lines (among them every failure of started-and-not-awaited work) and pages that could not be
// built; each report is
// an event with a level and the failure's text, with tokens, passwords and secrets cut out. It
// sends no user, request or device data and samples no performance traces. A report that cannot
// be sent is dropped.
class ErrorReportingClient : public QObject {
  Q_OBJECT
 public:
  explicit ErrorReportingClient(ErrorReportTarget target, QObject* parent = nullptr);
  ~ErrorReportingClient() override;

  // level: "error" or "fatal".
  void capture(const QString& level, const QString& kind, const QString& text);

  // Becomes the reporter of `diagnostics`: the application's failures come here until this
  // client is destroyed.
  void install(Diagnostics& diagnostics);

  // The text with bearer tokens, token-shaped strings and password/secret/token values replaced.
  static QString scrub(const QString& text);
  // The envelope of one event.
  static QByteArray envelope(const QString& eventId, const QString& level, const QString& kind,
                             const QString& text);

 Q_SIGNALS:
  // A report reached the service (with its HTTP status) or failed to (status 0).
  void sent(int status);

 private:
  ErrorReportTarget target_;
  QNetworkAccessManager* network_;
};
