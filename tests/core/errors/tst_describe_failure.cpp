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

  // A page that shows the server's words shows its reason for refusing a call and nothing else
  // of a failed call: the client's own messages of a call that failed on the way (a cut
  // connection, a bad gateway, an unreadable answer) are English, and a Chinese screen would
  // show them as they are. Those get the page's text, unlogged; what is no failed call is
  // unexpected.
  void callFailuresShowOnlyTheServersRefusal_data() {
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("logged");
    const auto call = [](std::optional<int> status, const char* message,
                         ApiExceptionCategory category) {
      return std::make_exception_ptr(ApiException(status, QString::fromUtf8(message), category));
    };
    QTest::newRow("refused") << call(400, "库存不足", ApiExceptionCategory::business) << "库存不足"
                             << false;
    QTest::newRow("refused without words")
        << call(409, " ", ApiExceptionCategory::business) << "加载失败" << false;
    QTest::newRow("connection closed")
        << call(std::nullopt, "Connection closed", ApiExceptionCategory::network) << "加载失败"
        << false;
    QTest::newRow("bad gateway") << call(502, "HTTP 502 Bad Gateway", ApiExceptionCategory::server)
                                 << "加载失败" << false;
    QTest::newRow("not JSON") << call(200, "the answer is not JSON", ApiExceptionCategory::unknown)
                              << "加载失败" << false;
    QTest::newRow("session expired")
        << call(401, "token expired", ApiExceptionCategory::auth) << "加载失败" << false;
    QTest::newRow("no failed call")
        << std::make_exception_ptr(std::runtime_error("disk full")) << "加载失败" << true;
  }
  void callFailuresShowOnlyTheServersRefusal() {
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    QFETCH(bool, logged);
    LogCapture log("tarvolt.failure");
    QCOMPARE(describeCallFailure(error, QStringLiteral("Loading"), QStringLiteral("加载失败")),
             text);
    QCOMPARE(log.lines.size(), logged ? 1 : 0);
  }
};

QTEST_GUILESS_MAIN(TestDescribeFailure)
#include "tst_describe_failure.moc"
