#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <vector>

#include "core/transport/http/http_cancel_token.h"
#include "core/transport/http/http_client_error.h"
#include "core/transport/http/http_interceptor.h"
#include "core/transport/http/interceptors/unified_auth_interceptor.h"

class HttpCall;

struct HttpClientOptions {
  // Server address that request paths are appended to; may carry a path prefix.
  QString baseUrl;
  // Zero: no time-out. A call also ends as a receive time-out once three receive time-outs have
  // passed in all, however steadily its answer trickles in.
  std::chrono::milliseconds connectTimeout{0};
  std::chrono::milliseconds receiveTimeout{0};
  int maxRedirects = 5;
  // A larger answer ends the call as an unknown failure instead of filling the memory.
  qint64 maxAnswerBytes = 64 * 1024 * 1024;
};

// The application's HTTP client. Sends JSON requests to the base address, counts 2xx answers as
// success and every other outcome as a failure, and runs each request through its interceptors.
// Only a GET follows redirects (within its origin): a write that is redirected fails with the
// redirect's status, so it is neither repeated as a GET nor sent twice.
// HTTP/2 is off: it stalls concurrent requests in the Qt version we ship with.
class HttpClient : public QObject {
  Q_OBJECT
 public:
  explicit HttpClient(HttpClientOptions options, QObject* parent = nullptr);
  // Requests still in flight end as cancelled.
  ~HttpClient() override;

  const HttpClientOptions& options() const { return options_; }
  void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

  // Sends one request and gives its 2xx answer, decoded. Every failure is thrown as the
  // ApiException that the interceptors settled on.
  QCoro::Task<HttpResponse> request(HttpRequestOptions request,
                                    QPointer<HttpCancelToken> cancel = {});

  // The base address and the path joined as text, with exactly one "/" between them.
  static QUrl joinUrl(const QString& baseUrl, const QString& path);

 Q_SIGNALS:
  // A request got its 2xx answer: the server is reachable.
  void answered();

 private:
  using Interceptors = std::vector<std::shared_ptr<HttpInterceptor>>;
  HttpCall* start(const HttpRequestOptions& request, QPointer<HttpCancelToken> cancel);

  HttpClientOptions options_;
  QNetworkAccessManager network_;
  std::shared_ptr<Interceptors> interceptors_ = std::make_shared<Interceptors>();
  QList<QPointer<HttpCall>> calls_;
};

class GlobalErrorNotifier;
class ServiceRegistry;
class UserAuthCache;

// The application's HTTP client: base address and time-outs from the configuration (read now;
// a missing or malformed key throws ConfigError) and one UnifiedAuthInterceptor over `tokens`
// that tells `notifier` of server, network and unknown failures.
std::unique_ptr<HttpClient> createHttpClient(TokenHooks tokens,
                                             std::function<GlobalErrorNotifier*()> notifier = {});
// The same over the session and the GlobalErrorNotifier of `registry`.
std::unique_ptr<HttpClient> createHttpClient(ServiceRegistry& registry);
// The hooks over `session`, which must outlive the client.
TokenHooks sessionTokenHooks(UserAuthCache& session);

// Registers the HTTP client as a lazy key of `registry`, made by createHttpClient(registry) at
// its first lookup.
void registerHttpClient(ServiceRegistry& registry);
