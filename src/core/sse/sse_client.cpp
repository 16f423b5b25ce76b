#include "core/sse/sse_client.h"

#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>

#include "core/async/co_guard.h"
#include "core/async/detached.h"
#include "core/async/one_shot_timer.h"
#include "core/config/environments.h"
#include "core/repositories/user_auth_cache.h"
#include "core/utilities/logger.h"

using std::chrono::milliseconds;

SseClient::SseClient(UserAuthCache* cache, SseDurations durations,
                     std::unique_ptr<OneShotTimer> reconnectTimer, QObject* parent)
    : QObject(parent),
      cache_(cache),
      durations_(durations),
      reconnectTimer_(reconnectTimer ? std::move(reconnectTimer) : OneShotTimer::system()),
      backoff_(durations.firstBackoff) {
  // Redirects stay on the configured origin: the bearer token must not follow one elsewhere.
  network_.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
  connect(reconnectTimer_.get(), &OneShotTimer::timeout, this, &SseClient::_connect);
  connect(cache_, &UserAuthCache::loginStateChanged, this, &SseClient::_onLoginStateChanged);
}

SseClient::~SseClient() {
  releaseReply();
}

void SseClient::start() {
  if (reply_ || awaitingToken_) return;
  _connect();
}

void SseClient::resumeReconnect() {
  if (!cache_->hasLogin() || !open_) return;
  releaseReply();
  reconnectTimer_->stop();
  _connect();
}

SseClient::State SseClient::state() const {
  if (reply_) return open_ ? State::open : State::connecting;
  if (awaitingToken_) return State::connecting;
  if (reconnectTimer_->isActive()) return State::waiting;
  return State::idle;
}

std::optional<milliseconds> SseClient::reconnectDelay() const {
  if (!reconnectTimer_->isActive()) return std::nullopt;
  return reconnectTimer_->interval();
}

std::optional<QJsonObject> SseClient::decodePayload(const SseMessage& message) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(message.data.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  return doc.object();
}

QString SseClient::streamUrl(const QString& configured, const QString& deviceId) {
  return configured +
         (configured.contains(QLatin1Char('?')) ? QStringLiteral("&stream=")
                                                : QStringLiteral("?stream=")) +
         deviceId;
}

void SseClient::_onLoginStateChanged() {
  if (!cache_->hasLogin()) {
    // An attempt under way is abandoned: its answer is never read, so it opens nothing and arms
    // no timer.
    reconnectTimer_->stop();
    releaseReply();
    publishState();
    return;
  }
  if (!reply_ && !awaitingToken_) _connect();
}

void SseClient::_connect() {
  reconnectTimer_->stop();
  releaseReply();
  if (cache_->accessToken().isEmpty()) {
    debug(QStringLiteral("sse: no token, skip connect"));
    publishState();
    return;
  }
  detached(connectWhenTokenUsable(), QStringLiteral("sse connect"));
}

QCoro::Task<void> SseClient::connectWhenTokenUsable() {
  CoGuard guard(this);
  // Passes at once unless the token has expired and its renewal is due: then the stream waits
  // for the renewal, like every other call.
  awaitingToken_ = true;
  const quint64 waiting = ++generation_;
  publishState();
  const bool usable = co_await cache_->awaitUsableAccessToken();
  if (!guard || waiting != generation_ || !awaitingToken_) co_return;
  awaitingToken_ = false;
  if (cache_->accessToken().isEmpty()) {
    publishState();
    co_return;
  }
  if (!usable) {
    // The renewal is kept for a retry: the expired token would only be refused.
    debug(QStringLiteral("sse: the session could not be renewed yet"));
    _scheduleReconnect();
    co_return;
  }
  sendRequest();
}

void SseClient::sendRequest() {
  const QString token = cache_->accessToken();
  QString address;
  try {
    address = streamUrl(Environments::sseUrl(), cache_->deviceId());
  } catch (const ConfigError& e) {
    // Without an address there is nothing to retry; the next sign-in or start tries again.
    fatal(QStringLiteral("sse: no stream address"), e.message());
    publishState();
    return;
  }
  const QUrl url(address, QUrl::StrictMode);
  if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
    fatal(QStringLiteral("sse: stream address does not parse: ") + address);
    publishState();
    return;
  }

  QNetworkRequest request(url);
  request.setRawHeader("Accept", "text/event-stream");
  request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
  debug(QStringLiteral("sse: connecting ") + address);
  reply_ = network_.get(request);
  // The network layer stops reading from the connection once this much waits unread, so a
  // flood costs at most this much before the parser sees it.
  reply_->setReadBufferSize(kReadBufferBytes);
  open_ = false;
  ++generation_;
  connect(reply_, &QNetworkReply::metaDataChanged, this, &SseClient::onMetaData);
  connect(reply_, &QNetworkReply::readyRead, this, &SseClient::onReadyRead);
  connect(reply_, &QNetworkReply::finished, this, &SseClient::onFinished);
  publishState();
}

void SseClient::_scheduleReconnect() {
  releaseReply();
  reconnectTimer_->stop();
  reconnectTimer_->start(backoff_);
  backoff_ = std::clamp(backoff_ * 2, durations_.firstBackoff, durations_.maxBackoff);
  publishState();
}

void SseClient::onMetaData() {
  if (!open_) takeAnswer();
}

void SseClient::onReadyRead() {
  if (!open_ && !takeAnswer()) return;
  if (open_) readAvailable();
}

void SseClient::onFinished() {
  if (!reply_) return;
  if (!open_ && !takeAnswer()) {
    // No answer at all (refused, reset, unreachable, a redirect that was not followed...).
    _scheduleReconnect();
    return;
  }
  if (!open_) return;  // the answer was acted upon and the reply let go
  // The stream ended or broke: whatever it still held is read, then it is given up.
  const quint64 current = generation_;
  readAvailable();
  if (current != generation_) return;
  // It ended without a stream error: the next attempt starts from the first delay.
  backoff_ = durations_.firstBackoff;
  _scheduleReconnect();
}

bool SseClient::takeAnswer() {
  const QVariant attribute = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!attribute.isValid()) return false;
  const int status = attribute.toInt();
  if (status >= 300 && status < 400 && !reply_->isFinished()) return false;
  if (status == 200) {
    // The back-off is kept until the stream ends well: a server that opens streams and then
    // sends garbage is not asked again every first delay.
    open_ = true;
    // A block cut off when the previous stream broke is dropped, never joined to this one's.
    parser_.reset();
    publishState();
    return true;
  }
  if (status == 401 || status == 403) {
    debug(QStringLiteral("sse: unauthorized, slow-poll for refreshed token"));
    releaseReply();
    reconnectTimer_->stop();
    reconnectTimer_->start(durations_.unauthorizedRetry);
    publishState();
    return true;
  }
  debug(QStringLiteral("sse: connect failed ") + QString::number(status));
  _scheduleReconnect();
  return true;
}

void SseClient::readAvailable() {
  const quint64 current = generation_;
  const SseParser::Fed fed = parser_.feed(reply_->readAll());
  for (const SseMessage& message : fed.messages) {
    Q_EMIT events(message);
    // A listener may have replaced or closed the stream (sign-out, resume).
    if (current != generation_) return;
  }
  if (fed.malformed) _scheduleReconnect();
}

void SseClient::releaseReply() {
  if (awaitingToken_) {
    awaitingToken_ = false;
    ++generation_;
  }
  if (!reply_) return;
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  open_ = false;
  ++generation_;
  // Nothing of it reaches this client any more. It is aborted at once, so a stream that floods
  // the connection stops being read now, not one turn later; it is deleted on the next turn,
  // since this is often one of its own signals.
  disconnect(reply, nullptr, this, nullptr);
  if (!reply->isFinished()) reply->abort();
  reply->deleteLater();
}

void SseClient::publishState() {
  const State now = state();
  if (now == lastPublished_) return;
  lastPublished_ = now;
  Q_EMIT stateChanged(now);
}
