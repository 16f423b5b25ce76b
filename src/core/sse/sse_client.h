#pragma once

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

#include "core/async/one_shot_timer.h"
#include "core/sse/sse_message.h"
#include "core/sse/sse_parser.h"

class QNetworkReply;
class UserAuthCache;

// Delays of the reconnect timer. The defaults are the product's; tests shorten them.
struct SseDurations {
  // The first delay after a failure, and the delay again after a stream that ended without a
  // stream error.
  std::chrono::milliseconds firstBackoff{std::chrono::seconds(2)};
  // The delay doubles after each failure up to this.
  std::chrono::milliseconds maxBackoff{std::chrono::seconds(60)};
  // The wait after the server refused the token (401/403), so a renewed token gets picked up.
  std::chrono::milliseconds unauthorizedRetry{std::chrono::seconds(60)};
};

// Keeps the signed-in user's live event stream open: connects when the user signs in, lets go
// when they sign out, reconnects with a growing delay when the stream fails or ends, and hands
// every event out through `events`. A stream that breaks with a stream error (bytes that are not
// UTF-8, a line over the parser's cap) counts as a failed connection, whatever status it opened
// with. The reply keeps at most `kReadBufferBytes` unread, so an endless line costs no more than
// the parser's cap before the stream is given up; a token known to have expired is not sent: the
// connection waits for the session's renewal first. The stream has its own network access, apart
// from the application's HTTP transport: no base address, no interceptor, no time-outs; the bearer
// token is added here. At most one attempt or one open stream exists at any time.
class SseClient : public QObject {
  Q_OBJECT
 public:
  enum class State {
    idle,        // no stream, no attempt, no timer
    connecting,  // a request was sent and its answer has not come yet
    open,        // a stream is being read
    waiting,     // the reconnect timer is armed
  };
  Q_ENUM(State)

  // What the network layer may hold for the client between two reads.
  static constexpr qint64 kReadBufferBytes = 64 * 1024;

  // Follows the cache's login state from now on; does not connect by itself.
  // `reconnectTimer` is the timer that waits between attempts (a real one when none is given).
  explicit SseClient(UserAuthCache* cache, SseDurations durations = {},
                     std::unique_ptr<OneShotTimer> reconnectTimer = {}, QObject* parent = nullptr);
  ~SseClient() override;

  // Opens the stream unless one is open or an attempt is under way.
  void start();
  // Called when the application returns to the foreground: a stream that is open is replaced by
  // a fresh one at once; in every other state nothing happens.
  void resumeReconnect();

  State state() const;
  // The delay the armed reconnect timer was started with; none while no timer is armed.
  std::optional<std::chrono::milliseconds> reconnectDelay() const;

  // The event's data as a JSON object; none when it is not JSON or JSON of another kind.
  static std::optional<QJsonObject> decodePayload(const SseMessage& message);
  // The stream's address: the configured one with the device id as its "stream" parameter.
  static QString streamUrl(const QString& configured, const QString& deviceId);

 Q_SIGNALS:
  // One event of the open stream. Whoever listens gets the events from then on; nothing is kept
  // for later listeners.
  void events(const SseMessage& message);
  void stateChanged(SseClient::State state);

 private:
  void _onLoginStateChanged();
  void _connect();
  // Connects once the session's renewal gate lets the token go out.
  QCoro::Task<void> connectWhenTokenUsable();
  void sendRequest();
  void _scheduleReconnect();
  void onMetaData();
  void onReadyRead();
  void onFinished();
  // Acts on the answer's status; false when the status is not known yet or the request was
  // redirected and the final answer is still to come.
  bool takeAnswer();
  void readAvailable();
  // Lets go of the request or stream, whatever state it is in; its signals are never heard again.
  void releaseReply();
  void publishState();

  UserAuthCache* cache_;
  SseDurations durations_;
  QNetworkAccessManager network_;
  QNetworkReply* reply_ = nullptr;
  bool open_ = false;
  // Waiting for the session's renewal before the request goes out.
  bool awaitingToken_ = false;
  // Bumped for every request and every release, so a slot that listened to `events` and replaced
  // or closed the stream is noticed by the loop that is still handing out the old stream's events.
  quint64 generation_ = 0;
  std::unique_ptr<OneShotTimer> reconnectTimer_;
  std::chrono::milliseconds backoff_;
  SseParser parser_;
  State lastPublished_ = State::idle;
};
