#pragma once

#include <QByteArrayList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <optional>

#include "core/transport/http/http_cancel_token.h"
#include "core/transport/http/http_client_error.h"

// How one request ended: a usable 2xx answer, or a failure with whatever answer arrived.
struct HttpCallResult {
  bool ok = false;
  std::optional<HttpResponse> response;
  HttpErrorKind kind = HttpErrorKind::unknown;
  std::optional<QString> message;
};

struct HttpClientOptions;

// One request in flight. Owns the time-outs that the network layer does not have: the connect
// time-out runs until the request has gone out; the receive time-out then runs until the answer
// is complete and starts again with every piece of it that arrives; three receive time-outs
// bound the whole call. A zero duration means none. An answer over the size cap is cut off: at
// once when its declared length is over it, else as soon as the bytes that came are.
// Redirects are followed only within the origin of the first address, so neither the bearer
// token nor the body ever reaches another host. `finished` is emitted once, after the result is
// set.
class HttpCall : public QObject {
  Q_OBJECT
 public:
  HttpCall(QNetworkReply* reply, const HttpClientOptions& options,
           QPointer<HttpCancelToken> cancel);
  ~HttpCall() override;

  bool isDone() const { return done_; }
  const HttpCallResult& result() const { return result_; }
  // Ends the request as cancelled (the client is going away).
  void cancel();

  // Whether two addresses share scheme, host and port (a missing port counts as the scheme's).
  static bool sameOrigin(const QUrl& a, const QUrl& b);

 Q_SIGNALS:
  void finished();

 private:
  void abortAs(HttpErrorKind kind, const QString& message);
  void onProgress();
  void onMetaData();
  // Takes what the reply holds into the body; false when the answer went over the cap (the call
  // is aborted then).
  bool takeBody();
  void onRedirected(const QUrl& target);
  void onFinished();

  QPointer<QNetworkReply> reply_;
  QUrl origin_;
  QTimer connectTimer_;
  QTimer receiveTimer_;
  QTimer totalTimer_;
  std::chrono::milliseconds receiveTimeout_;
  qint64 maxAnswerBytes_;
  // The answer read so far: the reply holds at most a small buffer, so the cap acts on the bytes
  // as they come instead of after the network layer has buffered all of them.
  QByteArrayList body_;
  qint64 bodyBytes_ = 0;
  std::optional<HttpErrorKind> abortKind_;
  QString abortMessage_;
  std::optional<int> refusedRedirectStatus_;
  bool done_ = false;
  HttpCallResult result_;
};
