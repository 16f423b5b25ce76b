#include "core/transport/http/http_client.h"

#include <qcoro/qcorosignal.h>
#include <QIODevice>
#include <QNetworkRequest>
#include <algorithm>
#include <cstring>

#include "core/async/co_guard.h"
#include "core/config/environments.h"
#include "core/registry/service_registry.h"
#include "core/repositories/user_auth_cache.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/global_error_notifier.h"
#include "core/transport/http/http_call.h"

namespace {

// A request body that can be read once. Qt sends a request again on a fresh connection when the
// first one closes before any answer; for a POST that would repeat an operation the server may
// already have carried out. A body that cannot be rewound makes that resend fail instead.
class OneShotBody : public QIODevice {
 public:
  OneShotBody(QByteArray data, QObject* parent) : QIODevice(parent), data_(std::move(data)) {
    open(QIODevice::ReadOnly);
  }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override {
    return data_.size() - pos_ + QIODevice::bytesAvailable();
  }
  bool reset() override { return false; }

 protected:
  qint64 readData(char* out, qint64 max) override {
    const qint64 n = std::min<qint64>(max, data_.size() - pos_);
    memcpy(out, data_.constData() + pos_, n);
    pos_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 pos_ = 0;
};

struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};

}  // namespace

HttpClient::HttpClient(HttpClientOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  network_.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpClient::~HttpClient() {
  const auto calls = calls_;
  for (const QPointer<HttpCall>& call : calls)
    if (call) call->cancel();
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
  // Requests in flight keep the list they started with.
  auto next = std::make_shared<Interceptors>(*interceptors_);
  next->push_back(std::move(interceptor));
  interceptors_ = std::move(next);
}

QUrl HttpClient::joinUrl(const QString& baseUrl, const QString& path) {
  QString base = baseUrl;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  QString tail = path;
  if (!tail.isEmpty() && !tail.startsWith(QLatin1Char('/')) && !tail.startsWith(QLatin1Char('?')))
    tail.prepend(QLatin1Char('/'));
  // The path arrives percent-encoded; parsing it as encoded text keeps an encoded "/" or "?"
  // inside its segment.
  return QUrl::fromEncoded((base + tail).toUtf8(), QUrl::TolerantMode);
}

HttpCall* HttpClient::start(const HttpRequestOptions& options, QPointer<HttpCancelToken> cancel) {
  QNetworkRequest request(joinUrl(options_.baseUrl, options.path));
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setMaximumRedirectsAllowed(options_.maxRedirects);
  // Requests go out as they are: no cookies are kept, nothing is served from a cache.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setRawHeader("Accept", "application/json");
  if (options.body) request.setRawHeader("Content-Type", "application/json");
  for (const auto& header : options.headers) request.setRawHeader(header.first, header.second);

  const QByteArray verb = options.method.toUpper().toLatin1();
  if (verb != "GET")
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = nullptr;
  if (verb == "POST") {
    const QByteArray body = options.body.value_or(QByteArray());
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    auto* device = new OneShotBody(body, nullptr);
    reply = network_.sendCustomRequest(request, verb, device);
    device->setParent(reply);
  } else if (options.body) {
    reply = network_.sendCustomRequest(request, verb, *options.body);
  } else {
    reply = network_.sendCustomRequest(request, verb);
  }
  auto* call = new HttpCall(reply, options_, cancel);
  calls_.removeAll(nullptr);
  calls_.append(call);
  return call;
}

QCoro::Task<HttpResponse> HttpClient::request(HttpRequestOptions options,
                                              QPointer<HttpCancelToken> cancel) {
  // Past the first suspension this coroutine touches only its own state: the client may be gone
  // by then (its requests end as cancelled), and the caller must still get its failure.
  const std::shared_ptr<Interceptors> interceptors = interceptors_;
  const CoGuard guard(this);
  HttpCallResult result;
  for (const auto& interceptor : *interceptors) {
    std::optional<QString> refusal = co_await interceptor->beforeSend(options);
    if (refusal) {
      result.kind = HttpErrorKind::connectionError;
      result.message = std::move(refusal);
      break;
    }
  }
  if (!guard && !result.message) {
    result.kind = HttpErrorKind::cancel;
    result.message = QStringLiteral("the client was closed");
  }
  if (!result.message && guard) {
    for (const auto& interceptor : *interceptors) interceptor->onRequest(options);
    const std::unique_ptr<HttpCall, DeleteLater> call(start(options, std::move(cancel)));
    if (!call->isDone()) co_await qCoro(call.get(), &HttpCall::finished);
    result = call->result();
  }
  if (result.ok) {
    for (const auto& interceptor : *interceptors) interceptor->onResponse(*result.response);
    if (guard) Q_EMIT answered();
    co_return std::move(*result.response);
  }
  HttpClientError error{std::move(options), std::move(result.response), result.kind,
                        std::move(result.message), nullptr};
  // The interceptors reach the session and the error notifier, which close with the client: a
  // request that the closing cancelled only tells its caller.
  if (guard) {
    for (const auto& interceptor : *interceptors)
      error = co_await interceptor->onError(std::move(error));
  }
  throw ApiException::fromHttpClientError(error);
}

std::unique_ptr<HttpClient> createHttpClient(TokenHooks tokens,
                                             std::function<GlobalErrorNotifier*()> notifier) {
  HttpClientOptions options;
  options.baseUrl = Environments::apiBaseUrl();
  options.connectTimeout = Environments::connectionTimeout();
  options.receiveTimeout = Environments::receiveTimeout();
  auto client = std::make_unique<HttpClient>(std::move(options));
  client->addInterceptor(
      std::make_shared<UnifiedAuthInterceptor>(std::move(tokens), std::move(notifier)));
  return client;
}

TokenHooks sessionTokenHooks(UserAuthCache& session) {
  return TokenHooks{[&session] { return session.accessToken(); },
                    [&session] { return session.expireSession(); },
                    [&session] { return session.awaitUsableAccessToken(); }};
}

std::unique_ptr<HttpClient> createHttpClient(ServiceRegistry& registry) {
  // The notifier is registered after the client and found when a failure first needs it.
  return createHttpClient(sessionTokenHooks(registry.get<UserAuthCache>()),
                          [&registry] { return registry.find<GlobalErrorNotifier>(); });
}

void registerHttpClient(ServiceRegistry& registry) {
  registry.registerLazySingleton<HttpClient>([&registry] { return createHttpClient(registry); });
}
