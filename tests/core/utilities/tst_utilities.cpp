/*
 * Tests small utility functions: reading seconds from text, shortening dates, the mobile width
 * threshold, dashes for missing values, the shape and filtering of log lines, xid identifiers and
 * reading a JWT's expiry. Rows in the data-driven tests use -1 to mean "must fail" or "absent".
 * Each logging check goes through LogCapture. When Logger::enabled() is false, it asserts that
 * nothing was captured or skips the log part.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include "core/utilities/convert.h"
#include "core/utilities/diagnostics.h"
#include "core/utilities/format_utils.h"
#include "core/utilities/jwt_utils.h"
#include "core/utilities/logger.h"
#include "core/utilities/responsive_utils.h"
#include "core/utilities/uuid.h"
#include "support/log_capture.h"
#include "support/test_registry.h"

namespace {
// Joins three base64url parts without padding: a fixed header, the given payload and the bytes
// "sig". Only the payload changes from row to row.
QString jwtWithPayload(const QByteArray& payloadJson) {
  const auto enc = [](const QByteArray& b) {
    return QString::fromLatin1(
        b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  };
  return enc(R"({"alg":"HS256","typ":"JWT"})") + '.' + enc(payloadJson) + '.' + enc("sig");
}
}  // namespace

class TestUtilities : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void secondsFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");  // -1: must fail
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("thirty") << "30" << qint64(30);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("letters") << "3a" << qint64(-1);
    QTest::newRow("negative") << "-5" << qint64(-1);
    QTest::newRow("fraction") << "1.5" << qint64(-1);
    QTest::newRow("blank") << " " << qint64(-1);
  }
  // Rows marked -1 must throw FormatError; the others compare the duration's count. Empty text
  // gives 0, but a single space throws.
  void secondsFromText() {
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    if (seconds < 0) {
      QVERIFY_THROWS_EXCEPTION(FormatError, secondStringToDuration(text));
    } else {
      QCOMPARE(secondStringToDuration(text).count(), seconds);
    }
  }

  // A full timestamp comes back as its date part, while a nine-character date and an empty string
  // come back unchanged. isMobile is true just below 600 and false at 600.
  void shortDateAndMobileWidth() {
    QCOMPARE(shortDate("2024-05-0"), QString("2024-05-0"));
    QCOMPARE(shortDate("2024-05-01"), QString("2024-05-01"));
    QCOMPARE(shortDate("2024-05-01T08:00:00Z"), QString("2024-05-01"));
    QCOMPARE(shortDate(""), QString(""));
    QVERIFY(ResponsiveUtils::isMobile(599.9));
    QVERIFY(!ResponsiveUtils::isMobile(600));
  }

  // A missing value is the dash of the place that shows it; a blank one is a value.
  void valueOrDashKeepsValues() {
    QCOMPARE(valueOrDash(""), QString("-"));
    QCOMPARE(valueOrDash("", kEmDash), QString::fromUtf8("\u2014"));
    QCOMPARE(valueOrDash(" ", kEmDash), QString(" "));
    QCOMPARE(valueOrDash("CUST-01", kEmDash), QString("CUST-01"));
  }

  // A bare debug() line carries the tag "im", and a Logger line starts with its own tag followed
  // by " :: ". The argument "why" must appear somewhere after the message.
  void loggerLineShape() {
    LogCapture capture;
    debug("sse: no token, skip connect");
    Logger("HttpClientTransport").f("boom", QString("why"));
    if (!Logger::enabled()) {
      QVERIFY(capture.lines.isEmpty());
      return;
    }
    QCOMPARE(capture.lines.value(0), QString("im :: sse: no token, skip connect"));
    QVERIFY(capture.lines.value(1).startsWith("HttpClientTransport :: boom"));
    QVERIFY(capture.lines.value(1).contains("why"));
  }

  // Logging rules switch the lines off per tag; the diagnostics hear every fatal line anyway.
  void loggingRulesSwitchLinesButNotDiagnostics() {
    ScopedTestRegistry registry;
    registry->registerSingleton(std::make_unique<Diagnostics>());
    QStringList reported;
    registry->get<Diagnostics>().setReporter(
        [&](const QString&, const QString&, const QString& text) { reported << text; });
    // AsConfigured makes the capture obey the filter rules set below, so it sees only the lines
    // those rules let through.
    LogCapture capture(Logger::kCategoryPrefix, LogCapture::Levels::AsConfigured);
    // The first rule turns off debug lines of the im category. The second turns off every level of
    // the Quiet category.
    QLoggingCategory::setFilterRules(
        QStringLiteral("tarvolt.log.im.debug=false\n"
                       "tarvolt.log.Quiet=false"));
    debug("hidden");
    Logger("Quiet").f("hidden too");
    Logger("Loud").d("shown");
    // The rules are cleared before any comparison, because a failing QCOMPARE returns at once and
    // would otherwise leave them active for later tests.
    QLoggingCategory::setFilterRules(QString());
    // The reporter receives the Quiet line even though its category is off, and gets nothing from
    // the debug lines.
    QCOMPARE(reported, QStringList{"Quiet :: hidden too"});
    QCOMPARE(capture.lines, Logger::enabled() ? QStringList{"Loud :: shown"} : QStringList{});
  }

  void xidLayout() {
    static const QString alphabet = "0123456789abcdefghijklmnopqrstuv";
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QSet<QString> seen;
    QString previous;
    // 5000 ids must all be distinct, each 20 characters from the 32-symbol alphabet of digits and
    // a to v.
    for (int i = 0; i < 5000; ++i) {
      const QString id = UuidUtils::xid();
      QCOMPARE(id.size(), 20);
      for (QChar c : id) QVERIFY2(alphabet.contains(c), qPrintable(id));
      seen.insert(id);
    }
    QCOMPARE(seen.size(), 5000);
    // The first 4 bytes are the creation time in seconds: decode them back.
    const QString id = UuidUtils::xid();
    quint64 bits = 0;
    // Seven characters of 5 bits give 35 bits. Shifting right by 3 keeps the leading 32 bits,
    // which are the four time bytes.
    for (int i = 0; i < 7; ++i) bits = (bits << 5) | alphabet.indexOf(id[i]);  // 35 bits
    const qint64 seconds = static_cast<qint64>(bits >> 3);
    QVERIFY(seconds >= before && seconds <= QDateTime::currentSecsSinceEpoch());
  }

  void xidEncodingMatchesPublishedForm() {
    // The published example: bytes 4d88e15b60f486e428412dc9 read as 9m4e2mr0ui3e8a215n4g.
    QCOMPARE(UuidUtils::encodeXid(QByteArray::fromHex("4d88e15b60f486e428412dc9")),
             QString("9m4e2mr0ui3e8a215n4g"));
  }

  void jwtExpiry_data() {
    QTest::addColumn<QString>("token");
    QTest::addColumn<qint64>("expiry");  // -1: absent
    QTest::addColumn<bool>("logsFailure");
    // The third column says whether the failure message must appear in the log.
    QTest::newRow("valid") << jwtWithPayload(R"({"exp":1700000000,"uid":"7"})")
                           << qint64(1700000000) << false;
    QTest::newRow("no exp") << jwtWithPayload(R"({"uid":"7"})") << qint64(-1) << false;
    QTest::newRow("empty") << "" << qint64(-1) << false;
    QTest::newRow("garbage") << "not-a-token" << qint64(-1) << true;
    QTest::newRow("bad base64") << "a.@@@.c" << qint64(-1) << true;
    // "xx" is valid base64, so decoding succeeds and only the JSON parse fails.
    QTest::newRow("payload not json")
        << "a." + QString::fromLatin1(QByteArray("xx").toBase64()) + ".c" << qint64(-1) << true;
    // Beyond any date a token can mean: no expiry, rather than an overflow further on.
    QTest::newRow("exp 9.3e15") << jwtWithPayload(R"({"exp":9.3e15})") << qint64(-1) << false;
    QTest::newRow("exp 1e300") << jwtWithPayload(R"({"exp":1e300})") << qint64(-1) << false;
    QTest::newRow("exp -1e300") << jwtWithPayload(R"({"exp":-1e300})") << qint64(-1) << false;
    // This is the largest expiry row kept as a value rather than dropped.
    QTest::newRow("exp at the end of 9999")
        << jwtWithPayload(R"({"exp":253402300799})") << qint64(253402300799) << false;
  }
  void jwtExpiry() {
    QFETCH(QString, token);
    QFETCH(qint64, expiry);
    QFETCH(bool, logsFailure);
    LogCapture capture;
    const auto result = JwtUtils::expiryOf(token);
    if (expiry < 0) {
      QVERIFY(!result.has_value());
    } else {
      QVERIFY(result.has_value());
      QCOMPARE(result->toSecsSinceEpoch(), expiry);
    }
    // The failure message is checked only while logging is on. With logging off, nothing can be
    // captured.
    if (Logger::enabled()) QCOMPARE(capture.contains("parse jwt payload failed: "), logsFailure);
    // The token itself is never written to the log.
    if (!token.isEmpty()) QVERIFY(!capture.contains(token));
  }
};

QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"
