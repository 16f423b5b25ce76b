/*
 * Checks how ServerFailures turns a failed server call into a feature's own failure. A
 * ServerFailures lists the feature's failure types. Awaiting a task through it, or calling
 * throwFor, maps an ApiException by its category and nests the original exception under the new
 * failure; other exceptions pass through unchanged. refusalReason then gives the server's words,
 * but only for a refusal.
 */
#include <QtTest>
#include <stdexcept>

#include "core/errors/describe_failure.h"
#include "core/errors/failure_mapping.h"
#include "core/errors/feature_failure.h"
#include "support/session/await_task.h"

namespace {

// Binds a failure's kind into the type, so each failure below is just a name and a kind; the name
// comes back as what().
template <FailureKind failureKind>
class Named : public FeatureFailure {
 protected:
  explicit Named(const char* name) : FeatureFailure(name, failureKind) {}
};

struct Unauthorized : Named<FailureKind::transient> {
  Unauthorized() : Named("Unauthorized") {}
};
struct Refused : Named<FailureKind::rejection> {
  Refused() : Named("Refused") {}
};
struct Network : Named<FailureKind::transient> {
  Network() : Named("Network") {}
};
struct Unknown : Named<FailureKind::transient> {
  Unknown() : Named("Unknown") {}
};
struct NotFound : Named<FailureKind::rejection> {
  NotFound() : Named("NotFound") {}
};

// The same failures with NotFound added, which lets a business refusal with status 404 map to
// NotFound instead of Refused.
constexpr ServerFailures<Unauthorized, Refused, Network, Unknown, NotFound> withNotFound;
constexpr ServerFailures<Unauthorized, Refused, Network, Unknown> plain;

QCoro::Task<int> failingCall(std::exception_ptr error) {
  // Sleeping first makes the error leave the task after a real suspension rather than at the call.
  co_await QCoro::sleepFor(std::chrono::milliseconds(1));
  std::rethrow_exception(error);
}

}  // namespace

Q_DECLARE_METATYPE(ApiExceptionCategory)

class TestFailureMapping : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // A failed call becomes the feature's failure of its category, with the server's words still
  // readable behind it; 404 is "not found" only for a feature that tells it apart. Only a refusal
  // gives them as its reason for the user: the words of a fault are not for the worker.
  void mapsByCategory_data() {
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mapped");
    QTest::addColumn<QString>("mappedWithoutNotFound");
    QTest::addColumn<QString>("reason");
    using C = ApiExceptionCategory;
    QTest::newRow("auth") << C::auth << 401 << "Unauthorized"
                          << "Unauthorized"
                          << "";
    QTest::newRow("refusal") << C::business << 422 << "Refused"
                             << "Refused"
                             << "why";
    QTest::newRow("no such record") << C::business << 404 << "NotFound"
                                    << "Refused"
                                    << "why";
    QTest::newRow("no answer") << C::network << 0 << "Network"
                               << "Network"
                               << "";
    QTest::newRow("server fault") << C::server << 503 << "Network"
                                  << "Network"
                                  << "";
    QTest::newRow("unclassified") << C::unknown << 418 << "Unknown"
                                  << "Unknown"
                                  << "";
  }
  void mapsByCategory() {
    QFETCH(ApiExceptionCategory, category);
    QFETCH(int, status);
    QFETCH(QString, mapped);
    QFETCH(QString, mappedWithoutNotFound);
    QFETCH(QString, reason);
    const auto error = std::make_exception_ptr(
        ApiException(status ? std::optional<int>(status) : std::nullopt, "why", category));
    // Generic so that it takes either failure list. Each way the mapping can go wrong returns its
    // own text, so a failed compare tells which check broke.
    const auto nameOf = [&](auto family) -> QString {
      try {
        awaitTask(family(failingCall(error)));
      } catch (const FeatureFailure& failure) {
        // Only the refusal rows expect "why" as the reason; every other category must give none.
        if (refusalReason(std::current_exception()).value_or(QString()) != reason)
          return "told the wrong reason";
        try {
          // The server's exception must be nested inside the feature failure, with its message
          // intact.
          std::rethrow_if_nested(failure);
        } catch (const ApiException& server) {
          if (server.message() != "why") return "lost the server's words";
          return QString::fromLatin1(failure.what());
        }
        return "not nested";
      }
      return "not mapped";
    };
    QCOMPARE(nameOf(withNotFound), mapped);
    QCOMPARE(nameOf(plain), mappedWithoutNotFound);
  }

  // Only a failed server call is mapped: a reply that cannot be read stays what it is.
  void otherErrorsPassUnchanged() {
    const auto error = std::make_exception_ptr(std::runtime_error("bad reply"));
    // A runtime_error is no ApiException, so both the awaited task and throwFor rethrow it
    // unchanged.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(withNotFound(failingCall(error))));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, withNotFound.throwFor(error));
  }
};

QTEST_GUILESS_MAIN(TestFailureMapping)
#include "tst_failure_mapping.moc"
