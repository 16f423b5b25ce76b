#include <QtTest>
#include <stdexcept>

#include "core/errors/describe_failure.h"
#include "core/transport/http/api_exception.h"
#include "support/log_capture.h"

namespace {

// The server's message is what this caller expects; everything else is unexpected.
std::optional<QString> serverMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    return e.message();
  } catch (...) {
    return std::nullopt;
  }
}

struct Odd {};

}  // namespace

Q_DECLARE_METATYPE(std::exception_ptr)

class TestDescribeFailure : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Expected failures are answered as the caller reads them and logged nowhere; unexpected ones
  // get the fallback and one warning naming the work, the type and the text.
  void describes_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("server's answer")
        << std::make_exception_ptr(
               ApiException(500, QStringLiteral("库存服务不可用"), ApiExceptionCategory::server))
        << "库存服务不可用"
        << "";
    QTest::newRow("standard exception")
        << std::make_exception_ptr(std::runtime_error("disk full")) << "fallback"
        << "Loading failed unexpectedly: std::runtime_error: disk full";
    QTest::newRow("no std::exception") << std::make_exception_ptr(Odd{}) << "fallback"
                                       << "Loading failed unexpectedly: "
                                          "(anonymous namespace)::Odd";
    QTest::newRow("nothing failed") << std::exception_ptr() << "fallback"
                                    << "";
  }
  void describes() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    QFETCH(QString, logged);
    LogCapture log("tarvolt.failure");
    QCOMPARE(describeFailure(error, QStringLiteral("Loading"), QStringLiteral("fallback"),
                             serverMessage),
             text);
    if (logged.isEmpty()) {
      QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join('\n')));
    } else {
      QCOMPARE(log.lines.size(), 1);
      QVERIFY2(log.lines.first().contains(logged), qPrintable(log.lines.first()));
    }
  }
};

QTEST_GUILESS_MAIN(TestDescribeFailure)
#include "tst_describe_failure.moc"
