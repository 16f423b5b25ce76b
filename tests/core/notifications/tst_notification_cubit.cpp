/*
 * Drives NotificationCubit through a real event client that reads a loopback stream, with a
 * sign-in session around it. The fixture gives the cubit a callback that records each announced
 * title and can be made to throw. pushAndSettle sends events followed by a marker and waits until
 * the marker has been announced, so once it returns every earlier event has been handled. The
 * tests then read the cubit's list, newest first, along with the stateChanged spy.
 */
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

#include "core/notifications/notification_cubit.h"
#include "support/sse/live_stream.h"

using namespace std::chrono_literals;

namespace {

// An event with the name "wms-event" and a single data line, ended by a blank line. The rows below
// show that data sent without this event name is not listed.
QByteArray wmsEvent(const QByteArray& payload) {
  return "event: wms-event\ndata: " + payload + "\n\n";
}
// Ends a test's events: once it is announced, everything pushed before it was handled.
const QByteArray kMarker = wmsEvent(R"({"title":"marker"})");

// The live state over a real event client that reads a loopback stream.
struct Fixture {
  // stream is declared before the references into it, so they bind to built parts. The callback
  // captures this and throws only while throwFromCallback is set.
  explicit Fixture(bool signedInFirst = true, qint64 userId = 7) : stream(signedInFirst, userId) {
    cubit = std::make_unique<NotificationCubit>(
        client.get(), &session.cache, [this](const AppNotification& n) {
          announced << n.title;
          if (throwFromCallback) throw std::runtime_error("inbox refresh failed");
        });
    published = std::make_unique<QSignalSpy>(cubit.get(), &NotificationCubit::stateChanged);
  }

  // Pushes the data followed by the marker and waits until the marker is listed.
  void pushAndSettle(const QByteArray& data) {
    // The stream must be open before the push, so that the data reaches a connected client.
    QVERIFY(stream.waitOpen());
    const qsizetype before = announced.size();
    server.push(data + kMarker);
    // Checking that the count grew matters as well as the title: after an earlier pushAndSettle
    // the last announced title is already "marker".
    QTRY_VERIFY(announced.size() > before && announced.last() == QLatin1String("marker"));
  }
  // Titles come out in the cubit's list order, newest first.
  QStringList titles() const {
    QStringList out;
    for (const AppNotification& n : cubit->state().items) out << n.title;
    return out;
  }

  LiveStream stream;
  LoopbackServer& server = stream.server;
  LiveSession& session = stream.session;
  std::unique_ptr<SseClient>& client = stream.client;
  std::unique_ptr<NotificationCubit> cubit;
  std::unique_ptr<QSignalSpy> published;
  QStringList announced;
  bool throwFromCallback = false;
};

}  // namespace

class TestNotificationCubit : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Filtering through the cubit follows the same addressing rules as notificationAccepts. An event
  // under another name, a payload that is an array and a payload that is not JSON are all dropped,
  // leaving only the marker.
  void keepsOnlyEventsForThisUser_data() {
    QTest::addColumn<qint64>("userId");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("listed");

    QTest::newRow("addressed") << qint64(7) << wmsEvent(R"({"title":"t","userIds":[7,9]})") << true;
    QTest::newRow("another user") << qint64(8) << wmsEvent(R"({"title":"t","userIds":[7,9]})")
                                  << false;
    QTest::newRow("everyone: no list") << qint64(8) << wmsEvent(R"({"title":"t"})") << true;
    QTest::newRow("everyone: empty list")
        << qint64(8) << wmsEvent(R"({"title":"t","userIds":[]})") << true;
    QTest::newRow("id as a string")
        << qint64(7) << wmsEvent(R"({"title":"t","userIds":["7"]})") << false;
    QTest::newRow("id beyond 2^53")
        << qint64(9007199254740993LL) << wmsEvent(R"({"title":"t","userIds":[9007199254740993]})")
        << true;
    QTest::newRow("neighbour of an id beyond 2^53")
        << qint64(9007199254740993LL) << wmsEvent(R"({"title":"t","userIds":[9007199254740992]})")
        << false;
    QTest::newRow("another event name")
        << qint64(7) << QByteArray("data: {\"title\":\"t\"}\n\n") << false;
    QTest::newRow("payload is an array") << qint64(7) << wmsEvent(R"([{"title":"t"}])") << false;
    QTest::newRow("payload is not JSON") << qint64(7) << wmsEvent("t") << false;
  }
  void keepsOnlyEventsForThisUser() {
    QFETCH(qint64, userId);
    QFETCH(QByteArray, data);
    QFETCH(bool, listed);
    Fixture f(true, userId);
    f.pushAndSettle(data);
    const QStringList expected =
        listed ? QStringList{"marker", "t"} : QStringList{QStringLiteral("marker")};
    QCOMPARE(f.titles(), expected);
    // The callback hears exactly the listed ones, oldest first.
    QStringList heard = expected;
    // The list is newest first, so reversing it gives the order in which the callback heard the
    // titles.
    std::reverse(heard.begin(), heard.end());
    QCOMPARE(f.announced, heard);
  }

  // Fifty events plus the marker make 51 arrivals. The list keeps only the newest 50: the oldest,
  // "1", is dropped, so "marker" comes first, then "50", down to "2". The callback still heard all
  // 51.
  void keepsTheNewestFifty() {
    Fixture f;
    QByteArray many;
    for (int i = 1; i <= 50; ++i) many += wmsEvent("{\"title\":" + QByteArray::number(i) + "}");
    f.pushAndSettle(many);  // the marker is the 51st
    QCOMPARE(f.cubit->state().items.size(), 50);
    QCOMPARE(f.titles().first(), QStringLiteral("marker"));
    QCOMPARE(f.titles().at(1), QStringLiteral("50"));
    QCOMPARE(f.titles().last(), QStringLiteral("2"));
    QCOMPARE(f.announced.size(), 51);
    QCOMPARE(f.cubit->latestTitle(), QStringLiteral("marker"));
    QCOMPARE(f.cubit->count(), 50);
    // Each arrival is told apart, also from one with an equal title.
    f.pushAndSettle(QByteArray());
    QCOMPARE(f.titles().mid(0, 2), (QStringList{"marker", "marker"}));
    QVERIFY(f.cubit->state().items.at(0).serial > f.cubit->state().items.at(1).serial);
    QCOMPARE(f.cubit->latestSerial(), 52);
  }

  // Built signed out, the client stays idle. Signing out publishes exactly one state, with an
  // empty list and no latest title. Signing in again starts from an empty list and opens a new
  // stream, which the server sees as a second request.
  void signOutEmptiesAndSignInStartsAfresh() {
    Fixture f(false);
    QCOMPARE(f.client->state(), SseClient::State::idle);  // signed out: nothing started
    f.session.signIn();
    f.pushAndSettle(wmsEvent(R"({"title":"before"})"));
    QCOMPARE(f.titles(), (QStringList{"marker", "before"}));

    f.published->clear();
    f.session.signOut();
    QCOMPARE(f.published->size(), 1);
    QVERIFY(f.cubit->state().items.isEmpty());
    QCOMPARE(f.cubit->latestTitle(), QString());

    f.session.signIn();
    QVERIFY(f.cubit->state().items.isEmpty());
    f.pushAndSettle(QByteArray());
    QCOMPARE(f.titles(), QStringList{QStringLiteral("marker")});
    QCOMPARE(f.server.requestCount(), 2);  // one stream per sign-in
  }

  // A callback that throws still lets the event be listed, and the marker that follows it is
  // processed too.
  void failingCallbackStillLists() {
    Fixture f;
    f.throwFromCallback = true;
    f.pushAndSettle(wmsEvent(R"({"title":"x"})"));
    QCOMPARE(f.titles(), (QStringList{"marker", "x"}));
  }

  // After close, a pushed event, a sign-out and a sign-in publish nothing and call back nothing.
  // The 100 ms wait gives any stray delivery time to arrive. The one announced title is the marker
  // from before close.
  void closedPublishesNothing() {
    Fixture f;
    f.pushAndSettle(QByteArray());
    f.cubit->close();
    f.published->clear();
    f.server.push(wmsEvent(R"({"title":"late"})"));
    f.session.signOut();
    f.session.signIn();
    QTest::qWait(100);
    QCOMPARE(f.published->size(), 0);
    QCOMPARE(f.announced.size(), 1);
    QCOMPARE(f.titles(), QStringList{QStringLiteral("marker")});
  }
};

QTEST_GUILESS_MAIN(TestNotificationCubit)
#include "tst_notification_cubit.moc"
