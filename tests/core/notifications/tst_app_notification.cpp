/*
 * Checks two pure functions on notification payloads: notificationAccepts, which decides whether a
 * payload is addressed to a user, and AppNotification::fromPayload, which turns a payload's title
 * into text. Each row's JSON is parsed by payload, and the result goes straight to the function
 * under test.
 */
#include <QJsonDocument>
#include <QtTest>

#include "core/notifications/app_notification.h"

namespace {
// A row with malformed JSON, or with JSON that is not an object, aborts the whole run through
// qFatal. A typo therefore cannot pass as an expected rejection.
QJsonObject payload(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    qFatal("bad test payload: %s", json.constData());
  return doc.object();
}
}  // namespace

class TestAppNotification : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // A userIds array limits a notification to the ids it lists. An absent or null key, an empty
  // array, or a value that is not an array means everyone. An element matches only as a JSON
  // number whose whole value equals the id, so "7" and 7.5 fail while 7.0 matches. Ids beyond 2^53
  // compare exactly, even though 9007199254740993 and its neighbour share one double. A value
  // beyond the int64 range never matches, and elements that are not numbers are skipped.
  void addressing_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("userId");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("listed") << QByteArray(R"({"userIds":[7,9]})") << qint64(7) << true;
    QTest::newRow("not listed") << QByteArray(R"({"userIds":[7,9]})") << qint64(8) << false;
    QTest::newRow("absent: everyone") << QByteArray(R"({"title":"x"})") << qint64(8) << true;
    QTest::newRow("null: everyone") << QByteArray(R"({"userIds":null})") << qint64(8) << true;
    QTest::newRow("empty: everyone") << QByteArray(R"({"userIds":[]})") << qint64(8) << true;
    QTest::newRow("not an array: everyone") << QByteArray(R"({"userIds":7})") << qint64(8) << true;
    QTest::newRow("object: everyone")
        << QByteArray(R"({"userIds":{"7":true}})") << qint64(8) << true;
    QTest::newRow("digits as a string do not match")
        << QByteArray(R"({"userIds":["7"]})") << qint64(7) << false;
    QTest::newRow("a whole-valued decimal matches")
        << QByteArray(R"({"userIds":[7.0]})") << qint64(7) << true;
    QTest::newRow("a fraction does not match")
        << QByteArray(R"({"userIds":[7.5]})") << qint64(7) << false;
    QTest::newRow("unknown user (0) only in lists holding 0")
        << QByteArray(R"({"userIds":[0]})") << qint64(0) << true;
    QTest::newRow("ids beyond 2^53 compared exactly: match")
        << QByteArray(R"({"userIds":[9007199254740993]})") << qint64(9007199254740993LL) << true;
    QTest::newRow("ids beyond 2^53 compared exactly: neighbour")
        << QByteArray(R"({"userIds":[9007199254740993]})") << qint64(9007199254740992LL) << false;
    QTest::newRow("largest id") << QByteArray(R"({"userIds":[1,9223372036854775807]})")
                                << std::numeric_limits<qint64>::max() << true;
    QTest::newRow("beyond int64 never matches")
        << QByteArray(R"({"userIds":[9223372036854775808]})") << std::numeric_limits<qint64>::max()
        << false;
    QTest::newRow("other elements are skipped")
        << QByteArray(R"({"userIds":[null,"x",true,[7],12]})") << qint64(12) << true;
  }
  void addressing() {
    QFETCH(QByteArray, json);
    QFETCH(qint64, userId);
    QFETCH(bool, accepted);
    QCOMPARE(notificationAccepts(payload(json), userId), accepted);
  }

  // A string title is kept verbatim, with no markup or entity decoding. An absent or null title
  // gives an empty string. Any other JSON value becomes its text: a large integer exactly, false
  // as "false", and an array as compact JSON.
  void titleText_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("title");
    QTest::newRow("text") << QByteArray(R"({"title":"波次已完成"})")
                          << QStringLiteral("波次已完成");
    QTest::newRow("markup stays as it is")
        << QByteArray(R"({"title":"<b>a</b> &amp;"})") << QStringLiteral("<b>a</b> &amp;");
    QTest::newRow("absent") << QByteArray(R"({"body":"x"})") << QString();
    QTest::newRow("null") << QByteArray(R"({"title":null})") << QString();
    QTest::newRow("integer") << QByteArray(R"({"title":7})") << QStringLiteral("7");
    QTest::newRow("large integer")
        << QByteArray(R"({"title":9007199254740993})") << QStringLiteral("9007199254740993");
    QTest::newRow("decimal") << QByteArray(R"({"title":2.5})") << QStringLiteral("2.5");
    QTest::newRow("flag") << QByteArray(R"({"title":false})") << QStringLiteral("false");
    QTest::newRow("array") << QByteArray(R"({"title":[1, "a"]})") << QStringLiteral("[1,\"a\"]");
  }
  void titleText() {
    QFETCH(QByteArray, json);
    QFETCH(QString, title);
    const AppNotification n = AppNotification::fromPayload(payload(json));
    QCOMPARE(n.title, title);
  }
};

QTEST_GUILESS_MAIN(TestAppNotification)
#include "tst_app_notification.moc"
