#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <functional>

#include "core/transport/http/http_interceptor.h"

class GlobalErrorNotifier;

// How the interceptor reaches the session: the access token to send now (empty: signed out), the
// sign-out that an authentication failure triggers, and (optional) the wait for a renewal that an
// expired token is owed, which gives false when the token could not be renewed for now.
struct TokenHooks {
  std::function<QString()> accessToken;
  std::function<QCoro::Task<void>()> clearTokens;
  std::function<QCoro::Task<bool>()> awaitUsableToken;
};

// Adds the bearer token to every request but the sign-in, and turns every failure into an
// ApiException. An authentication failure signs the user out before the caller sees the error,
// unless the request carried a token that is no longer the current one (a request sent just
// before a token refresh must not end the new session). Server, network and unknown failures
// ping the GlobalErrorNotifier. Every call but the session's own (sign-in, renewal, sign-out)
// first waits for a renewal that its expired token is owed, so that it does not draw the refusal
// that would end the session.
class UnifiedAuthInterceptor : public HttpInterceptor {
 public:
  static constexpr QLatin1StringView kLoginPath{"/app/v1/login"};
  static constexpr QLatin1StringView kRefreshPath{"/app/v1/refresh-token"};
  static constexpr QLatin1StringView kLogoutPath{"/app/v1/logout"};

  // `notifier` is asked at each failure; unset or answering null: nobody is told.
  explicit UnifiedAuthInterceptor(TokenHooks tokens,
                                  std::function<GlobalErrorNotifier*()> notifier = {});

  QCoro::Task<std::optional<QString>> beforeSend(HttpRequestOptions request) override;
  void onRequest(HttpRequestOptions& request) override;
  QCoro::Task<HttpClientError> onError(HttpClientError error) override;

 private:
  TokenHooks tokens_;
  std::function<GlobalErrorNotifier*()> notifier_;
};
