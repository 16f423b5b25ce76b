#include "core/transport/http/http_call.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <utility>

#include "core/async/clock.h"
#include "core/transport/http/http_client.h"

namespace {

// Any JSON value, scalars included; none for an empty or malformed body.
std::optional<QJsonValue> decodeJson(const QByteArray& body) {
  if (body.trimmed().isEmpty()) return std::nullopt;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
    return std::nullopt;
  return doc.array().at(0);
}

// Network-layer failures: the connection could not be made or broke.
bool isConnectionFailure(QNetworkReply::NetworkError code) {
  switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownProxyError:
    // A POST whose connection closed before any answer: Qt wanted to send it again and was not
    // allowed to (see the one-shot body in the client).
    case QNetworkReply::ContentReSendError:
      return true;
    default:
      return false;
  }
}

// Failures of the transfer itself, as opposed to the errors that Qt derives from an answer's
// status (a 404 arrives as ContentNotFoundError, a 400 as ProtocolInvalidOperationError).
bool isTransferFailure(QNetworkReply::NetworkError code) {
  return (code > QNetworkReply::NoError && code <= QNetworkReply::UnknownNetworkError) ||
         isConnectionFailure(code);
}

int defaultPort(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.port(scheme == QLatin1String("https")  ? 443
                  : scheme == QLatin1String("http") ? 80
                                                    : -1);
}

HttpResponse responseOf(QNetworkReply* reply, QByteArray body) {
  HttpResponse response;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid()) response.statusCode = status.toInt();
  response.reasonPhrase =
      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
  response.headers = reply->rawHeaderPairs();
  response.body = std::move(body);
  if (auto data = decodeJson(response.body)) response.data = *data;
  return response;
}

// What the reply may hold unread; the body is taken from it as it comes.
constexpr qint64 kReadBufferBytes = 64 * 1024;

QString tooLargeMessage(qint64 cap) {
  return QStringLiteral("the answer is larger than %1 bytes").arg(cap);
}

QString statusMessage(const HttpResponse& response) {
  QString text = QStringLiteral("HTTP ") + QString::number(response.statusCode.value_or(0));
  if (!response.reasonPhrase.isEmpty())
    text += QLatin1Char(' ') + QString::fromLatin1(response.reasonPhrase);
  return text;
}

}  // namespace

HttpCall::HttpCall(QNetworkReply* reply, const HttpClientOptions& options,
                   QPointer<HttpCancelToken> cancel)
    : reply_(reply),
      origin_(reply->url()),
      receiveTimeout_(options.receiveTimeout),
      maxAnswerBytes_(options.maxAnswerBytes) {
  // Coarse timers may fire up to 5 % early; a time-out must never end a call before its time.
  for (QTimer* timer : {&connectTimer_, &receiveTimer_, &totalTimer_}) {
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
  }
  connect(&connectTimer_, &QTimer::timeout, this,
          [this] { abortAs(HttpErrorKind::connectTimeout, QStringLiteral("connect timed out")); });
  connect(&receiveTimer_, &QTimer::timeout, this,
          [this] { abortAs(HttpErrorKind::receiveTimeout, QStringLiteral("receive timed out")); });
  connect(&totalTimer_, &QTimer::timeout, this, [this] {
    abortAs(HttpErrorKind::receiveTimeout,
            QStringLiteral("receive timed out: the answer is too slow"));
  });
  connect(reply, &QNetworkReply::requestSent, this, &HttpCall::onProgress);
  connect(reply, &QNetworkReply::metaDataChanged, this, &HttpCall::onMetaData);
  connect(reply, &QNetworkReply::readyRead, this, [this] {
    onProgress();
    takeBody();
  });
  connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
    if (sent > 0) onProgress();
  });
  // The network layer stops reading from the connection while this much waits unread.
  reply->setReadBufferSize(kReadBufferBytes);
  connect(reply, &QNetworkReply::redirected, this, &HttpCall::onRedirected);
  connect(reply, &QNetworkReply::finished, this, &HttpCall::onFinished);
  if (options.connectTimeout.count() > 0) {
    connectTimer_.start(clampTimerInterval(options.connectTimeout.count()));
  }
  // An answer that keeps trickling in restarts the receive time-out for ever; this does not.
  if (receiveTimeout_.count() > 0)
    totalTimer_.start(clampTimerInterval(3 * receiveTimeout_.count()));
  if (cancel) {
    connect(cancel, &HttpCancelToken::cancelled, this, &HttpCall::cancel);
    if (cancel->isCancelled()) this->cancel();
  }
}

HttpCall::~HttpCall() {
  if (reply_) {
    reply_->disconnect(this);
    if (!reply_->isFinished()) reply_->abort();
    reply_->deleteLater();
  }
}

bool HttpCall::sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

void HttpCall::cancel() {
  abortAs(HttpErrorKind::cancel, QString());
}

void HttpCall::abortAs(HttpErrorKind kind, const QString& message) {
  if (done_ || !reply_) return;
  abortKind_ = kind;
  abortMessage_ = message;
  reply_->abort();
}

void HttpCall::onProgress() {
  connectTimer_.stop();
  if (receiveTimeout_.count() > 0 && !done_)
    receiveTimer_.start(clampTimerInterval(receiveTimeout_.count()));
}

void HttpCall::onMetaData() {
  onProgress();
  if (done_ || !reply_) return;
  const QVariant declared = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (declared.isValid() && declared.toLongLong() > maxAnswerBytes_)
    abortAs(HttpErrorKind::unknown, tooLargeMessage(maxAnswerBytes_));
}

bool HttpCall::takeBody() {
  if (done_ || !reply_ || abortKind_) return false;
  // Kept as the pieces that came, joined once at the end: a buffer that grew by reallocation
  // would hold up to twice the cap on its way there.
  while (reply_->bytesAvailable() > 0) {
    // One byte more than there is room for tells an answer over the cap from one that fills it;
    // never more than is there, since a read reserves what it is asked for.
    const qint64 room = maxAnswerBytes_ - bodyBytes_ + 1;
    const QByteArray piece = reply_->read(std::min(room, reply_->bytesAvailable()));
    if (piece.isEmpty()) break;
    bodyBytes_ += piece.size();
    body_.append(piece);
    if (bodyBytes_ > maxAnswerBytes_) {
      body_.clear();
      bodyBytes_ = 0;
      abortAs(HttpErrorKind::unknown, tooLargeMessage(maxAnswerBytes_));
      return false;
    }
  }
  return true;
}

void HttpCall::onRedirected(const QUrl& target) {
  const QUrl resolved = reply_->url().resolved(target);
  if (sameOrigin(origin_, resolved)) {
    Q_EMIT reply_->redirectAllowed();
    return;
  }
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  refusedRedirectStatus_ = status.isValid() ? status.toInt() : 0;
  abortAs(HttpErrorKind::badResponse, QStringLiteral("redirect to another origin refused"));
}

void HttpCall::onFinished() {
  if (done_) return;
  connectTimer_.stop();
  receiveTimer_.stop();
  totalTimer_.stop();
  QNetworkReply* reply = reply_;
  const QNetworkReply::NetworkError code = reply->error();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);

  if (refusedRedirectStatus_) {
    result_.response = responseOf(reply, {});
    result_.response->statusCode = *refusedRedirectStatus_;
    result_.kind = HttpErrorKind::badResponse;
    result_.message = abortMessage_;
  } else if (abortKind_) {
    result_.kind = *abortKind_;
    if (!abortMessage_.isEmpty()) result_.message = abortMessage_;
  } else if (status.isValid() && status.toInt() >= 300 && status.toInt() < 400) {
    // A redirect that is not followed: a write's (whose body Qt would have sent again for a 307
    // or 308, which the one-shot body refuses), or one past the redirect limit.
    result_.response = responseOf(reply, {});
    result_.kind = HttpErrorKind::badResponse;
    result_.message = statusMessage(*result_.response);
  } else if (!status.isValid() || isTransferFailure(code)) {
    // No answer, or one that broke off before it was complete.
    result_.kind = isConnectionFailure(code)                       ? HttpErrorKind::connectionError
                   : code == QNetworkReply::OperationCanceledError ? HttpErrorKind::cancel
                                                                   : HttpErrorKind::unknown;
    const QString text = code == QNetworkReply::ContentReSendError
                             ? QStringLiteral("the connection closed before the answer came")
                             : reply->errorString();
    if (!text.isEmpty()) result_.message = text;
  } else if (!takeBody()) {
    result_.kind = HttpErrorKind::unknown;
    result_.message = tooLargeMessage(maxAnswerBytes_);
  } else {
    result_.response = responseOf(reply, body_.join());
    body_.clear();
    const int statusCode = *result_.response->statusCode;
    if (statusCode < 200 || statusCode > 299) {
      result_.kind = HttpErrorKind::badResponse;
      result_.message = statusMessage(*result_.response);
    } else if (result_.response->data.isUndefined()) {
      result_.kind = HttpErrorKind::badResponse;
      result_.message = result_.response->body.trimmed().isEmpty()
                            ? QStringLiteral("the answer is empty")
                            : QStringLiteral("the answer is not JSON");
    } else {
      result_.ok = true;
    }
  }
  done_ = true;
  Q_EMIT finished();
}
