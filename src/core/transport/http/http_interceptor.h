#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <optional>

#include "core/transport/http/http_client_error.h"

// A stage every request of the HTTP client passes through. Each hook hands its input on, changed
// or not; the error hook may await (signing out) before the caller sees the failure.
class HttpInterceptor {
 public:
  virtual ~HttpInterceptor() = default;
  // Awaited before the request is prepared: may hold it back (until the session's token is
  // renewed). A text ends the request unsent, as a network failure with that message.
  virtual QCoro::Task<std::optional<QString>> beforeSend(HttpRequestOptions request) {
    Q_UNUSED(request);
    co_return std::nullopt;
  }
  virtual void onRequest(HttpRequestOptions& request) { Q_UNUSED(request); }
  virtual void onResponse(HttpResponse& response) { Q_UNUSED(response); }
  virtual QCoro::Task<HttpClientError> onError(HttpClientError error) { co_return error; }
};
