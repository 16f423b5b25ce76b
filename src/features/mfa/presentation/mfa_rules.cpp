/*
 * Decides what the code field keeps and what it sends, and turns the exception being handled into
 * what the page shows. currentFailure rethrows the current exception into a classifier that it
 * hands to describeFailure. An ApiException gives its category's key and, when usable, the
 * server's message; a refused confirmation gets its own key; for anything else the classifier
 * gives nothing, leaving describeFailure's "mfaUnknown" fallback.
 */
#include "features/mfa/presentation/mfa_rules.h"

#include "core/errors/describe_failure.h"
#include "core/transport/http/api_exception.h"
#include "features/mfa/domain/mfa_repository.h"

namespace mfa_rules {

std::optional<QString> submittableCode(const QString& fieldText) {
  const QString code = fieldText.trimmed();
  // For example, " 842498 " trims to six characters and is sent, while "84249" gives nothing.
  if (code.size() != kCodeLength) return std::nullopt;
  return code;
}

QString codeFieldText(const QString& typed) {
  // Trimmed first, then cut: "  1234567 " keeps "123456".
  return typed.trimmed().left(kCodeLength);
}

namespace {

QString categoryKey(ApiExceptionCategory category) {
  switch (category) {
    case ApiExceptionCategory::auth:
      return QStringLiteral("mfaUnauthorized");
    case ApiExceptionCategory::business:
      return QStringLiteral("mfaRejected");
    case ApiExceptionCategory::network:
      return QStringLiteral("mfaNetwork");
    case ApiExceptionCategory::server:
      return QStringLiteral("mfaServer");
    case ApiExceptionCategory::unknown:
      break;
  }
  // The unknown category and any value outside the listed cases end here.
  return QStringLiteral("mfaUnknown");
}

// The answer's own "message": only an answer with an error status carries one, and without it
// the transport fills in "HTTP <status> <reason>", which is no text for a user.
QString serverMessage(const ApiException& e) {
  // An answer without a status, or with a status under 400, gives no message.
  if (!e.statusCode() || *e.statusCode() < 400) return {};
  const QString message = e.message().trimmed();
  // For example, status 404 with the message "HTTP 404 Not Found" gives no message, so the page
  // shows the category's key instead.
  if (message.startsWith(QStringLiteral("HTTP ") + QString::number(*e.statusCode()))) return {};
  return message;
}

}  // namespace

FailureText currentFailure(const QString& what) {
  QString message;
  const auto known = [&message](const std::exception_ptr& error) -> std::optional<QString> {
    try {
      std::rethrow_exception(error);
    } catch (const ApiException& e) {
      message = serverMessage(e);
      return categoryKey(e.category());
    } catch (const MfaConfirmRefused&) {
      return QStringLiteral("mfaCodeRefused");
    } catch (...) {
      return std::nullopt;
    }
  };
  const QString key =
      describeFailure(std::current_exception(), what, QStringLiteral("mfaUnknown"), known);
  return {message, key};
}

}  // namespace mfa_rules
