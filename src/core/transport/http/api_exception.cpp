/*
 * Builds and classifies the transport's single exception type. fromHttpClientError first reuses an
 * exception the error already carries. Without any answer, it calls time-outs and connection
 * errors network and everything else unknown. Otherwise the HTTP status, together with the JSON
 * body's "reason", picks the category, and the body's "message" overrides the client's text.
 * isNotFound rethrows a stored exception to test its type and status code.
 */
#include "core/transport/http/api_exception.h"

#include <QJsonObject>

#include "core/transport/http/http_client_error.h"

QString categoryToString(ApiExceptionCategory category) {
  switch (category) {
    case ApiExceptionCategory::auth:
      return QStringLiteral("ApiExceptionCategory.auth");
    case ApiExceptionCategory::business:
      return QStringLiteral("ApiExceptionCategory.business");
    case ApiExceptionCategory::network:
      return QStringLiteral("ApiExceptionCategory.network");
    case ApiExceptionCategory::server:
      return QStringLiteral("ApiExceptionCategory.server");
    case ApiExceptionCategory::unknown:
      return QStringLiteral("ApiExceptionCategory.unknown");
  }
  // Reached only for a value outside the named members.
  return QStringLiteral("ApiExceptionCategory.unknown");
}

ApiException::ApiException(std::optional<int> statusCode, QString message,
                           ApiExceptionCategory category)
    : statusCode_(statusCode),
      message_(std::move(message)),
      category_(category),
      what_(message_.toStdString()) {}

ApiException ApiException::closed() {
  return ApiException(std::nullopt, QStringLiteral("the client was closed"),
                      ApiExceptionCategory::unknown);
}

QString ApiException::toString() const {
  const QString status = statusCode_ ? QString::number(*statusCode_) : QStringLiteral("null");
  return QStringLiteral("ApiException(statusCode: ") + status + QStringLiteral(", message: ") +
         message_ + QStringLiteral(", category: ") + categoryToString(category_) + QLatin1Char(')');
}

ApiException ApiException::fromHttpClientError(const HttpClientError& error) {
  // A carried exception is returned unchanged, so its category and message win over this error's
  // own fields.
  if (error.error) return *error.error;

  if (!error.response) {
    // A send time-out counts as network too.
    const bool network =
        error.kind == HttpErrorKind::connectTimeout || error.kind == HttpErrorKind::sendTimeout ||
        error.kind == HttpErrorKind::receiveTimeout || error.kind == HttpErrorKind::connectionError;
    return ApiException(std::nullopt, error.message.value_or(QStringLiteral("network error")),
                        network ? ApiExceptionCategory::network : ApiExceptionCategory::unknown);
  }

  const std::optional<int> status = error.response->statusCode;
  QString message = error.message.value_or(QStringLiteral("unknown error"));
  QString reason;
  // A body that is not a JSON object leaves the reason empty and the message as the client gave
  // it.
  if (error.response->data.isObject()) {
    // A member that is there but not a text counts as absent.
    const QJsonObject body = error.response->data.toObject();
    if (body.value(QLatin1String("reason")).isString())
      reason = body.value(QLatin1String("reason")).toString();
    if (body.value(QLatin1String("message")).isString())
      message = body.value(QLatin1String("message")).toString();
  }

  ApiExceptionCategory category = ApiExceptionCategory::unknown;
  // For example, 302 or no status gives unknown. 401 gives auth, and so does 403 with reason
  // "FORBIDDEN". 403 with any other reason, or 404, gives business, and 503 gives server.
  if (!status || *status < 400) {
    category = ApiExceptionCategory::unknown;
  } else if (*status == 401) {
    category = ApiExceptionCategory::auth;
  } else if (*status == 403 &&
             (reason == QLatin1String("UNAUTHORIZED") || reason == QLatin1String("FORBIDDEN"))) {
    category = ApiExceptionCategory::auth;
  } else if (*status < 500) {
    category = ApiExceptionCategory::business;
  } else {
    category = ApiExceptionCategory::server;
  }
  return ApiException(status, message, category);
}

bool isNotFound(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    // Any other exception type, or a status other than 404, gives false.
    return e.statusCode() == 404;
  } catch (...) {
    return false;
  }
}
