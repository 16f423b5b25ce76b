/*
 * Tests ApiException on its own: its text forms, and how fromHttpClientError turns an
 * HttpClientError into a category, a message and a status code. Errors without an answer are built
 * directly from a kind and an optional client message. Errors with an answer come from answered(),
 * which builds a bad-response error carrying a status, a raw body and the parsed JSON. A last case
 * checks that an exception already attached to the error is returned unchanged.
 */
#include <QJsonDocument>
#include <QtTest>

#include "core/transport/http/api_exception.h"
#include "core/transport/http/http_client_error.h"

// Lets these enum types be used as QTest data columns.
Q_DECLARE_METATYPE(ApiExceptionCategory)
Q_DECLARE_METATYPE(HttpErrorKind)

namespace {

// Builds a bad-response error as if the server had answered. The body is kept raw and is parsed
// into data only when it is a JSON object or array.
HttpClientError answered(std::optional<int> status, const QByteArray& body,
                         std::optional<QString> message = std::nullopt) {
  HttpClientError error;
  error.kind = HttpErrorKind::badResponse;
  error.message = std::move(message);
  HttpResponse response;
  response.statusCode = status;
  response.body = body;
  const QJsonDocument doc = QJsonDocument::fromJson(body);
  // Invalid or empty JSON leaves data unset, like an answer that is not JSON.
  if (!doc.isNull())
    response.data = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
  error.response = response;
  return error;
}

}  // namespace

// The classification rules on their own; the end-to-end rows against a live server are in the
// HTTP client's tests.
class TestApiException : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void textForms() {
    QCOMPARE(categoryToString(ApiExceptionCategory::auth),
             QStringLiteral("ApiExceptionCategory.auth"));
    QCOMPARE(categoryToString(ApiExceptionCategory::unknown),
             QStringLiteral("ApiExceptionCategory.unknown"));
    // A status code is shown as a number, and a missing one as null.
    QCOMPARE(
        ApiException(404, QStringLiteral("没有找到"), ApiExceptionCategory::business).toString(),
        QStringLiteral("ApiException(statusCode: 404, message: 没有找到, category: "
                       "ApiExceptionCategory.business)"));
    QCOMPARE(
        ApiException(std::nullopt, QStringLiteral("network error"), ApiExceptionCategory::network)
            .toString(),
        QStringLiteral("ApiException(statusCode: null, message: network error, category: "
                       "ApiExceptionCategory.network)"));
    // what() gives only the message, encoded as UTF-8.
    QCOMPARE(
        QString::fromUtf8(
            ApiException(500, QStringLiteral("库存不足"), ApiExceptionCategory::server).what()),
        QStringLiteral("库存不足"));
  }

  void withoutAnswer_data() {
    QTest::addColumn<HttpErrorKind>("kind");
    QTest::addColumn<QString>("message");  // the client's own; empty: none
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<QString>("expectedMessage");
    const auto network = ApiExceptionCategory::network;
    const auto unknown = ApiExceptionCategory::unknown;
    // With no answer, time-outs and connection errors are network failures. The client's own
    // message is kept when there is one; otherwise the message falls back to "network error".
    QTest::newRow("connect time-out")
        << HttpErrorKind::connectTimeout << "connect timed out" << network << "connect timed out";
    QTest::newRow("send time-out")
        << HttpErrorKind::sendTimeout << "" << network << "network error";
    QTest::newRow("receive time-out")
        << HttpErrorKind::receiveTimeout << "" << network << "network error";
    QTest::newRow("connection error") << HttpErrorKind::connectionError << "Connection refused"
                                      << network << "Connection refused";
    // A cancel counts as unknown rather than network, yet it still falls back to "network error".
    QTest::newRow("cancelled") << HttpErrorKind::cancel << "" << unknown << "network error";
    // Any other kind is unknown and keeps the client's message.
    QTest::newRow("other") << HttpErrorKind::unknown << "bad certificate" << unknown
                           << "bad certificate";
  }
  void withoutAnswer() {
    QFETCH(HttpErrorKind, kind);
    QFETCH(QString, message);
    QFETCH(ApiExceptionCategory, category);
    QFETCH(QString, expectedMessage);
    HttpClientError error;
    error.kind = kind;
    // For rows whose message is empty, error.message stays unset.
    if (!message.isEmpty()) error.message = message;
    const ApiException e = ApiException::fromHttpClientError(error);
    QCOMPARE(e.category(), category);
    QCOMPARE(e.message(), expectedMessage);
    // Without an answer there is never a status code.
    QVERIFY(!e.statusCode());
  }

  void withAnswer_data() {
    QTest::addColumn<int>("status");  // -1: the answer has no status
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("clientMessage");  // empty: none
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<QString>("message");
    const auto auth = ApiExceptionCategory::auth;
    const auto business = ApiExceptionCategory::business;
    // A 403 that is neither a text reason nor an exact uppercase one stays a business failure with
    // the fallback message. The HTTP client's tests show which uppercase reasons make a 403 an
    // auth failure.
    QTest::newRow("403 reason not a text")
        << 403 << QByteArray(R"({"reason":1})") << "" << business << "unknown error";
    QTest::newRow("403 reason in lower case")
        << 403 << QByteArray(R"({"reason":"forbidden"})") << "" << business << "unknown error";
    // A message that is not text is ignored in favour of the client's own message.
    QTest::newRow("message not a text")
        << 409 << QByteArray(R"({"message":["a"]})") << "HTTP 409" << business << "HTTP 409";
    // A 401 is auth even when the body is an array; the message inside the array is not read.
    QTest::newRow("body an array")
        << 401 << QByteArray(R"([{"message":"x"}])") << "" << auth << "unknown error";
    // No status and no body give unknown.
    QTest::newRow("no status") << -1 << QByteArray() << "" << ApiExceptionCategory::unknown
                               << "unknown error";
    // Here a 399 is unknown, 400 to 499 are business, and 500 is server. A text message is used
    // whatever the status.
    QTest::newRow("399") << 399 << QByteArray(R"({"message":"odd"})") << ""
                         << ApiExceptionCategory::unknown << "odd";
    QTest::newRow("499") << 499 << QByteArray() << "" << business << "unknown error";
    QTest::newRow("500") << 500 << QByteArray() << "" << ApiExceptionCategory::server
                         << "unknown error";
  }
  void withAnswer() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, clientMessage);
    QFETCH(ApiExceptionCategory, category);
    QFETCH(QString, message);
    // A status of -1 becomes no status, and an empty client message becomes none.
    const ApiException e = ApiException::fromHttpClientError(
        answered(status < 0 ? std::nullopt : std::optional<int>(status), body,
                 clientMessage.isEmpty() ? std::nullopt : std::optional<QString>(clientMessage)));
    QCOMPARE(e.category(), category);
    QCOMPARE(e.message(), message);
    // The status is passed through unchanged.
    QCOMPARE(e.statusCode(), status < 0 ? std::nullopt : std::optional<int>(status));
  }

  // An error that already went through the interceptor keeps its first verdict, even when the
  // answer alone would now say otherwise.
  void attachedExceptionWins() {
    // Judged by the answer alone, this would be a server failure with the message "boom".
    HttpClientError error = answered(500, R"({"message":"boom"})");
    error.error = std::make_shared<const ApiException>(401, QStringLiteral("first"),
                                                       ApiExceptionCategory::auth);
    const ApiException e = ApiException::fromHttpClientError(error);
    // The attached exception's status, message and category override the 500 answer entirely.
    QCOMPARE(e, ApiException(401, QStringLiteral("first"), ApiExceptionCategory::auth));
  }
};

QTEST_GUILESS_MAIN(TestApiException)
#include "tst_api_exception.moc"
