#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <string>

struct HttpClientError;

// The kinds of a failed server call. Compare members, never their order numbers.
enum class ApiExceptionCategory {
  auth,      // refused for authentication: 401, or 403 with an authentication reason
  business,  // rejected: any other status from 400 to 499
  network,   // no answer: connect or receive time-out, connection error
  server,    // status 500 or above
  unknown,   // anything else: no answer for another reason, no status, or a status below 400
};

// "ApiExceptionCategory.auth", ...
QString categoryToString(ApiExceptionCategory category);

// The one error of a failed server call. The transport throws it; repositories catch it and map
// its category to their own failures.
class ApiException : public std::exception {
 public:
  ApiException(std::optional<int> statusCode, QString message, ApiExceptionCategory category);

  // The answer's HTTP status; absent when no answer came.
  const std::optional<int>& statusCode() const { return statusCode_; }
  // The server's "message" text, else the HTTP client's own message, else a fixed text.
  const QString& message() const { return message_; }
  ApiExceptionCategory category() const { return category_; }

  const char* what() const noexcept override { return what_.c_str(); }
  // "ApiException(statusCode: 404, message: ..., category: ApiExceptionCategory.business)"
  QString toString() const;

  // A call that its maker can no longer go on with: the repository was destroyed while an
  // earlier step waited (see CoGuard). It fails as a request that a closing client cancelled.
  static ApiException closed();

  // Classifies a failed request. An error that already carries an ApiException gives that same
  // exception, so classifying twice never changes the first verdict.
  static ApiException fromHttpClientError(const HttpClientError& error);

  bool operator==(const ApiException& other) const {
    return statusCode_ == other.statusCode_ && message_ == other.message_ &&
           category_ == other.category_;
  }

 private:
  std::optional<int> statusCode_;
  QString message_;
  ApiExceptionCategory category_;
  std::string what_;
};

// Whether `error` is the server's answer that it knows no such record (HTTP 404).
bool isNotFound(const std::exception_ptr& error);
