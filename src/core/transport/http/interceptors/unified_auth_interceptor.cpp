/*
 * Implements three interceptor hooks: a wait for a usable token before sending, the bearer header
 * while the request is prepared, and, on failure, conversion into an ApiException followed by a
 * sign-out or a notifier ping chosen by its category.
 */
#include "core/transport/http/interceptors/unified_auth_interceptor.h"

#include <memory>

#include "core/async/detached.h"
#include "core/transport/http/api_exception.h"
#include "core/transport/http/global_error_notifier.h"
#include "core/utilities/logger.h"

UnifiedAuthInterceptor::UnifiedAuthInterceptor(TokenHooks tokens,
                                               std::function<GlobalErrorNotifier*()> notifier)
    : tokens_(std::move(tokens)), notifier_(std::move(notifier)) {}

QCoro::Task<std::optional<QString>> UnifiedAuthInterceptor::beforeSend(HttpRequestOptions request) {
  // The session's own calls never wait: the renewal would be waiting for itself.
  if (request.path == kLoginPath || request.path == kRefreshPath || request.path == kLogoutPath ||
      !tokens_.awaitUsableToken)
    co_return std::nullopt;
  const bool usable = co_await tokens_.awaitUsableToken();
  // Only a renewal that answers false stops the request; the token itself is read later, by
  // onRequest.
  if (usable) co_return std::nullopt;
  co_return QStringLiteral("the session could not be renewed");
}

void UnifiedAuthInterceptor::onRequest(HttpRequestOptions& request) {
  if (request.path == kLoginPath) return;
  // With no accessToken hook, or an empty token, the request goes out without Authorization and
  // its sentAccessToken is left as it was.
  const QString token = tokens_.accessToken ? tokens_.accessToken() : QString();
  if (token.isEmpty()) return;
  request.setHeader("Authorization", "Bearer " + token.toUtf8());
  request.sentAccessToken = token;
}

QCoro::Task<HttpClientError> UnifiedAuthInterceptor::onError(HttpClientError error) {
  const ApiException exception = ApiException::fromHttpClientError(error);
  switch (exception.category()) {
    case ApiExceptionCategory::auth: {
      const QString current = tokens_.accessToken ? tokens_.accessToken() : QString();
      // A request sent with no token while the session is also signed out (both empty) counts as
      // current, so the tokens are still cleared.
      if (current != error.request.sentAccessToken) {
        debug(QStringLiteral("auth failure of %1 %2 sent with an earlier session; tokens kept")
                  .arg(error.request.method, error.request.path));
        break;
      }
      if (tokens_.clearTokens) {
        try {
          co_await tokens_.clearTokens();
        } catch (...) {
          // The caller still gets its auth failure; a store that failed to forget the tokens
          // must not replace it.
          fatal(QStringLiteral("clearing the tokens after an auth failure failed"),
                currentExceptionText());
        }
      }
      break;
    }
    case ApiExceptionCategory::server:
    case ApiExceptionCategory::network:
    case ApiExceptionCategory::unknown:
      // The notifier is asked again at each failure, so one that is registered after construction
      // is still reached.
      if (GlobalErrorNotifier* notifier = notifier_ ? notifier_() : nullptr)
        notifier->notifyListeners();
      break;
    case ApiExceptionCategory::business:
      break;
  }
  // The ApiException is attached in every category, including the auth failures that kept their
  // tokens, so the client always has one to throw.
  error.error = std::make_shared<const ApiException>(exception);
  co_return error;
}
