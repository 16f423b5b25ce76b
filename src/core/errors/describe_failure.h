#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>

// Reads the failures a caller expects (its feature's family, ApiException, ...): given the
// failure, it answers the text or catalog key a page shows for it, or nothing for a failure it
// does not know. Write it as one try/rethrow ladder ending in `catch (...) { return {}; }`.
using KnownFailures = std::function<std::optional<QString>(const std::exception_ptr&)>;

// The `KnownFailures` of a feature whose failures each carry their catalog key: a `Failure`
// answers its `messageKey()`, anything else is unknown.
template <class Failure>
std::optional<QString> failureMessageKey(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Failure& failure) {
    return failure.messageKey();
  } catch (...) {
    return std::nullopt;
  }
}

// What a page says of a failure. An operation neither sent nor kept (NotKeptFailure) is answered
// with its own catalog key, on every page alike, and so is one saved for later after a server
// fault (SavedForLater::serverUnavailableKey). A failure `known` reads is answered as it says.
// Anything else is unexpected: it is logged with its type and text at warning level under
// "tarvolt.failure" (on in every build; `what` names the work that failed) and answered with
// `fallback`, a catalog key or text in the caller's language.
QString describeFailure(const std::exception_ptr& error, const QString& what,
                        const QString& fallback, const KnownFailures& known = {});

// Logs a failure nobody expected, with its type and text, at warning level under
// "tarvolt.failure" (on in every build), and hands the line to the diagnostics, which report it;
// `what` names the work that failed.
void reportUnexpectedFailure(const std::exception_ptr& error, const QString& what);

// What a page that shows the server's words says of a failure: the server's reason for refusing
// a call (refusalReason). Any other failed call (no answer, a cut connection, a server fault, an
// answer that cannot be read, an expired session) is told with `fallback`, the page's own text in
// the UI's language: the messages the client itself gives such calls are its own English, not
// the server's words. Anything else is unexpected, as describeFailure tells it.
QString describeCallFailure(const std::exception_ptr& error, const QString& what,
                            const QString& fallback);

// The server's reason for refusing a call on its merits: the message of an ApiException of the
// business category, met alone or nested under a feature failure of kind rejection (as
// ServerFailures throws them). Nothing for any other failure, nor for a refusal without words:
// no answer, a server fault or an expired session is worded by the client itself.
std::optional<QString> refusalReason(const std::exception_ptr& error);

// The type and text of a failure for a log line: "std::runtime_error: disk full". A failure
// that is no std::exception shows its type alone where the compiler can name it.
QString failureTypeText(const std::exception_ptr& error);
