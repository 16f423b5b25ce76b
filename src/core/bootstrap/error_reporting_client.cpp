/*
 * Sends diagnostics reports to a Sentry envelope endpoint. ErrorReportTarget::parse turns a DSN
 * into the envelope URL and its public key. install makes capture the reporter of Diagnostics.
 * capture builds a scrubbed envelope, posts it, and emits sent with the HTTP status once the reply
 * finishes.
 */
#include "core/bootstrap/error_reporting_client.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUuid>

#include "core/config/sentry_dsn.h"
#include "core/utilities/diagnostics.h"

namespace {
const char* kClientName = "tarvolt-desk/1.0";
}  // namespace

std::optional<ErrorReportTarget> ErrorReportTarget::parse(const QString& address) {
  if (!sentry::_sentryDsnUsable(address)) return std::nullopt;
  const QUrl url(address, QUrl::StrictMode);
  if (url.userName().isEmpty()) return std::nullopt;
  QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
  const QString project = segments.takeLast();
  QUrl endpoint;
  endpoint.setScheme(url.scheme());
  endpoint.setHost(url.host());
  // port() is -1 when the DSN names none, which leaves the endpoint's port unset.
  endpoint.setPort(url.port());
  QString prefix = segments.join(QLatin1Char('/'));
  endpoint.setPath(QLatin1Char('/') + (prefix.isEmpty() ? QString() : prefix + QLatin1Char('/')) +
                   QStringLiteral("api/") + project + QStringLiteral("/envelope/"));
  return ErrorReportTarget{endpoint, url.userName()};
}

ErrorReportingClient::ErrorReportingClient(ErrorReportTarget target, QObject* parent)
    : QObject(parent), target_(std::move(target)), network_(new QNetworkAccessManager(this)) {}

ErrorReportingClient::~ErrorReportingClient() = default;

// Three passes run in order. A Bearer token keeps its prefix, any three dot-separated runs of 8 or
// more token characters are replaced whole, and a named secret keeps its name and separator, so
// password=abc123 becomes password=[redacted].
QString ErrorReportingClient::scrub(const QString& text) {
  static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[A-Za-z0-9._~+/=-]+"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression jwt(
      QStringLiteral("[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]{8,}\\.[A-Za-z0-9_-]{8,}"));
  static const QRegularExpression named(
      QStringLiteral("((?:password|passwd|secret|token|authorization)[\"']?\\s*[:=]\\s*[\"']?)"
                     "[^\\s\"',;&)]+"),
      QRegularExpression::CaseInsensitiveOption);
  QString out = text;
  out.replace(bearer, QStringLiteral("\\1[redacted]"));
  out.replace(jwt, QStringLiteral("[redacted]"));
  out.replace(named, QStringLiteral("\\1[redacted]"));
  return out;
}

// The envelope is three newline-ended compact JSON lines: a header, an item header, and the event.
// The item's length is the byte size of the UTF-8 payload.
QByteArray ErrorReportingClient::envelope(const QString& eventId, const QString& level,
                                          const QString& kind, const QString& text) {
  const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  QJsonObject exception{{QStringLiteral("type"), kind}, {QStringLiteral("value"), scrub(text)}};
  QJsonObject event{
      {QStringLiteral("event_id"), eventId},
      {QStringLiteral("timestamp"), now},
      {QStringLiteral("platform"), QStringLiteral("native")},
      {QStringLiteral("level"), level},
      {QStringLiteral("logger"), QStringLiteral("im")},
      {QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), QJsonArray{exception}}}},
  };
  const QByteArray payload = QJsonDocument(event).toJson(QJsonDocument::Compact);
  const QJsonObject head{{QStringLiteral("event_id"), eventId}, {QStringLiteral("sent_at"), now}};
  const QJsonObject item{{QStringLiteral("type"), QStringLiteral("event")},
                         {QStringLiteral("length"), payload.size()}};
  return QJsonDocument(head).toJson(QJsonDocument::Compact) + '\n' +
         QJsonDocument(item).toJson(QJsonDocument::Compact) + '\n' + payload + '\n';
}

void ErrorReportingClient::capture(const QString& level, const QString& kind, const QString& text) {
  // Id128 gives 32 hex digits without braces or hyphens.
  const QString eventId = QUuid::createUuid().toString(QUuid::Id128);
  QNetworkRequest request(target_.endpoint);
  request.setHeader(QNetworkRequest::ContentTypeHeader,
                    QByteArrayLiteral("application/x-sentry-envelope"));
  request.setRawHeader("X-Sentry-Auth",
                       QByteArrayLiteral("Sentry sentry_version=7, sentry_client=") + kClientName +
                           ", sentry_key=" + target_.publicKey.toUtf8());
  QNetworkReply* reply = network_->post(request, envelope(eventId, level, kind, text));
  // When no HTTP status came back, for example on a network failure, the attribute is invalid and
  // sent carries 0.
  connect(reply, &QNetworkReply::finished, this, [this, reply] {
    reply->deleteLater();
    Q_EMIT sent(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
  });
}

void ErrorReportingClient::install(Diagnostics& diagnostics) {
  // Failures of detached work are written as fatal lines too, so they arrive once, as lines.
  diagnostics.setReporter([self = QPointer<ErrorReportingClient>(this)](
                              const QString& level, const QString& kind, const QString& text) {
    if (self) self->capture(level, kind, text);
  });
}
