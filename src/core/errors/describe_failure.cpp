/*
 * Turns a failure into what a page shows, and logs the failures nobody expected. Each check
 * rethrows the exception_ptr inside a try block to match its type. describeFailure tries
 * NotKeptFailure first, then a save after a server fault, then the caller's `known` reader, and
 * only after those reports the failure and falls back. refusalReason follows feature rejections
 * down to the nested ApiException. failureTypeText names the exception's type, demangled where
 * `__GNUC__` is defined.
 */
#include "core/errors/describe_failure.h"

#include <QLoggingCategory>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/errors/feature_failure.h"
#include "core/errors/not_kept_failure.h"
#include "core/errors/saved_for_later.h"
#include "core/transport/http/api_exception.h"
#include "core/utilities/diagnostics.h"

#if defined(__GNUC__)
#include <cxxabi.h>
#endif

namespace {

// Warnings are on in every build, release builds included.
Q_LOGGING_CATEGORY(failureLog, "tarvolt.failure", QtWarningMsg)

QString typeName(const std::type_info* type) {
  // This case is reached for a failure that is no std::exception when the compiler offers no way
  // to read its type.
  if (!type) return QStringLiteral("a failure of an unknown type");
#if defined(__GNUC__)
  int status = 0;
  // `__cxa_demangle` returns a malloc'd buffer, which the unique_ptr frees with std::free. A
  // status other than 0 falls back to the raw mangled name.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && readable) return QString::fromUtf8(readable.get());
#endif
  return QString::fromUtf8(type->name());
}

}  // namespace

QString failureTypeText(const std::exception_ptr& error) {
  if (!error) return QStringLiteral("no failure");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // typeid of a reference to a polymorphic class gives the dynamic type, for example
    // std::runtime_error rather than std::exception.
    return typeName(&typeid(e)) + QStringLiteral(": ") + QString::fromUtf8(e.what());
  } catch (...) {
#if defined(__GNUC__)
    // Inside catch (...) the current exception's type can still be read, so a thrown int or any
    // other non-std type is named.
    return typeName(abi::__cxa_current_exception_type());
#else
    return typeName(nullptr);
#endif
  }
}

QString describeFailure(const std::exception_ptr& error, const QString& what,
                        const QString& fallback, const KnownFailures& known) {
  // A null error means nothing failed, so the fallback is returned without logging.
  if (!error) return fallback;
  // The same words on every page: neither sent nor kept, to be done again.
  try {
    std::rethrow_exception(error);
  } catch (const NotKeptFailure&) {
    return NotKeptFailure::messageKey();
  } catch (...) {
  }
  // Saved for later because the server answered with a fault: it is the server that is
  // unavailable, not the network, on every page alike.
  if (savedAfterServerFault(error)) return SavedForLater::serverUnavailableKey();
  if (known) {
    // `known` is asked only after the shared cases, so it cannot override NotKeptFailure or the
    // server-unavailable key.
    if (std::optional<QString> said = known(error)) return *said;
  }
  // Only failures that nothing above recognised are logged.
  reportUnexpectedFailure(error, what);
  return fallback;
}

void reportUnexpectedFailure(const std::exception_ptr& error, const QString& what) {
  // Expected wherever an operation may be queued: the page tells it (describeFailure).
  try {
    std::rethrow_exception(error);
  } catch (const NotKeptFailure&) {
    return;
  } catch (...) {
  }
  const QString line =
      QStringLiteral("%1 failed unexpectedly: %2").arg(what, failureTypeText(error));
  qCWarning(failureLog).noquote() << line;
  // With no current diagnostics, the line is only logged.
  if (const Diagnostics* diagnostics = Diagnostics::current()) diagnostics->fatalLine(line);
}

QString describeCallFailure(const std::exception_ptr& error, const QString& what,
                            const QString& fallback) {
  return describeFailure(error, what, fallback,
                         [&fallback](const std::exception_ptr& failure) -> std::optional<QString> {
                           // The server's reason comes first. Any other ApiException is told with
                           // the fallback and so is not reported. Anything else returns nothing,
                           // which describeFailure reports as unexpected.
                           if (std::optional<QString> reason = refusalReason(failure))
                             return reason;
                           try {
                             std::rethrow_exception(failure);
                           } catch (const ApiException&) {
                             return fallback;
                           } catch (...) {
                             return std::nullopt;
                           }
                         });
}

std::optional<QString> refusalReason(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    // A business refusal whose message is only whitespace yields nothing, and the caller's own
    // wording is used instead.
    if (e.category() == ApiExceptionCategory::business && !e.message().trimmed().isEmpty())
      return e.message();
  } catch (const FeatureFailure& failure) {
    // A FeatureFailure carries a cause only when the thrown object is also a
    // std::nested_exception. A rejection without one gives nothing, and the recursion follows
    // nesting to any depth.
    const auto* nested = dynamic_cast<const std::nested_exception*>(&failure);
    if (failure.isRejection() && nested) return refusalReason(nested->nested_ptr());
  } catch (...) {
  }
  return std::nullopt;
}
