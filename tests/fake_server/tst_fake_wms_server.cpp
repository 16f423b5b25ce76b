/*
 * Runs the fake WMS server in-process and checks it over real HTTP through a
 * QNetworkAccessManager, the way the client and its integration tests reach it. `init` builds a
 * fresh server for every test and `cleanup` destroys it; tests that need other options replace
 * `server` themselves. Every request goes through `call`, which sends JSON, blocks until the reply
 * finishes and returns the status, the transport error and the parsed JSON body. `signIn` builds
 * on `call` to get a bearer token, and most tests begin with it. The tests cover sign-in, token
 * refresh, persistence of the signing secret, the bounded memory of idempotency keys, list
 * filtering and paging, picking, packing and wave flows, the event stream, a taken port, and
 * scripted faults.
 */
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include "support/fake_server/fake_wms_server.h"

namespace {
// The AES key for both sides of sign-in: it is given to the server as `options.aesKey`, and
// `loginBody` encrypts passwords with it.
const QByteArray kKey = "TarvoltDemoKey16";

// One reply as the tests see it. `status` stays 0 when no HTTP status came back, as with a refused
// connection. `json` stays empty when the body is not a JSON object.
struct Answer {
  int status = 0;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QJsonObject json;
};
}  // namespace

// The demo server, spoken to over plain HTTP: what the client's integration tests and ./run.sh
// rely on.
class TestFakeWmsServer : public QObject {
  Q_OBJECT

  std::unique_ptr<FakeWmsServer> server;
  // Shared by every test; only `server` is rebuilt between tests.
  QNetworkAccessManager net;

  // Sends `verb` to the server's base URL plus `pathAndQuery` and waits for the reply. A GET goes
  // without a body; any other verb sends `body` as JSON. The bearer token and the Idempotency-Key
  // header are added only when they are non-empty, so the defaults send neither.
  Answer call(const QByteArray& verb, const QString& pathAndQuery, const QByteArray& token = {},
              const QJsonObject& body = {}, const QByteArray& key = {}) {
    QNetworkRequest request(QUrl(server->baseUrl() + pathAndQuery));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
    if (!key.isEmpty()) request.setRawHeader("Idempotency-Key", key);
    QNetworkReply* reply = net.sendCustomRequest(
        request, verb, verb == "GET" ? QByteArray() : QJsonDocument(body).toJson());
    QSignalSpy done(reply, &QNetworkReply::finished);
    // If the reply has already finished, its `finished` signal has already gone out, and waiting
    // would only run out the full timeout.
    if (!reply->isFinished()) done.wait(kWaitMs);
    Answer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    a.error = reply->error();
    // A body that is not JSON parses to a null document, whose `object()` is empty, so callers
    // read missing keys rather than fail here.
    a.json = QJsonDocument::fromJson(reply->readAll()).object();
    // The reply belongs to `net`; `deleteLater` frees it once control is back in the event loop.
    reply->deleteLater();
    return a;
  }

  // A sign-in body as the client sends it; an empty tenant is left out.
  static QJsonObject loginBody(const QString& user, const QString& password,
                               const QString& tenant) {
    QJsonObject body{{"grant_type", "password"},
                     {"password", FakeAuth::encryptPassword(kKey, password)},
                     {"username", user}};
    if (!tenant.isEmpty()) body.insert("tenant_code", tenant);
    return body;
  }

  // Returns an empty token when sign-in is refused, because the error body has no `access_token`.
  QByteArray signIn(const QString& user, const QString& password, const QString& tenant) {
    return call("POST", "/app/v1/login", {}, loginBody(user, password, tenant))
        .json.value("access_token")
        .toString()
        .toUtf8();
  }

 private Q_SLOTS:
  // The short keep-alive interval lets the event-stream test see a `: keep-alive` line well within
  // the QTRY timeout.
  void init() {
    FakeWmsServer::Options options;
    options.aesKey = kKey;
    options.keepAliveMs = 50;
    server = std::make_unique<FakeWmsServer>(options);
  }
  void cleanup() { server.reset(); }

  void signInChecksEncryptedPasswordUserAndTenant_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("right") << "picker"
                           << "picker123"
                           << "DEMO" << 200 << "";
    // A platform user signs in with no tenant, so `loginBody` leaves `tenant_code` out.
    QTest::newRow("platform user") << "admin"
                                   << "admin123"
                                   << "" << 200 << "";
    QTest::newRow("wrong password") << "picker"
                                    << "nope"
                                    << "DEMO" << 400 << "INVALID_CREDENTIALS";
    QTest::newRow("unknown tenant") << "picker"
                                    << "picker123"
                                    << "NOPE" << 400 << "TENANT_NOT_FOUND";
    QTest::newRow("unknown user") << "ghost"
                                  << "x"
                                  << "" << 400 << "INVALID_CREDENTIALS";
  }
  void signInChecksEncryptedPasswordUserAndTenant() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, tenant);
    QFETCH(int, status);
    QFETCH(QString, reason);
    const Answer a = call("POST", "/app/v1/login", {}, loginBody(user, password, tenant));
    QCOMPARE(a.status, status);
    if (status == 200) {
      // The access token is a JWT of the form header.payload.signature. The payload in the middle
      // is base64url JSON and carries the claims checked below.
      const QStringList parts = a.json.value("access_token").toString().split('.');
      QCOMPARE(parts.size(), 3);
      const QJsonObject claims =
          QJsonDocument::fromJson(
              QByteArray::fromBase64(parts[1].toLatin1(), QByteArray::Base64UrlEncoding))
              .object();
      QVERIFY(claims.value("uid").isDouble());
      // `exp` is seconds since the epoch, so a valid token must expire after the present moment.
      QVERIFY(claims.value("exp").toInteger() > QDateTime::currentSecsSinceEpoch());
      QVERIFY(!a.json.value("refresh_token").toString().isEmpty());
    } else {
      QCOMPARE(a.json.value("reason").toString(), reason);
      QVERIFY(!a.json.value("message").toString().isEmpty());
    }
  }

  void bearerIsRequiredAndRefreshRotates() {
    QCOMPARE(call("GET", "/app/v1/stock-pickings").status, 401);
    // A token with the three-part shape but no valid signature is refused in the same way as a
    // missing one.
    QCOMPARE(call("GET", "/app/v1/stock-pickings", "forged.token.here").status, 401);
    const QJsonObject tokens =
        call("POST", "/app/v1/login", {}, loginBody("picker", "picker123", "DEMO")).json;
    const QByteArray access = tokens.value("access_token").toString().toUtf8();
    QCOMPARE(call("GET", "/app/v1/stock-pickings", access).status, 200);
    const QJsonObject refresh{{"grant_type", "refresh_token"},
                              {"refresh_token", tokens.value("refresh_token")}};
    const Answer renewed = call("POST", "/app/v1/refresh-token", {}, refresh);
    QCOMPARE(renewed.status, 200);
    QVERIFY(!renewed.json.value("access_token").toString().isEmpty());
    // A refresh token works once.
    QCOMPARE(call("POST", "/app/v1/refresh-token", {}, refresh).status, 401);
  }

  // The demo keeps its signing secret with its data: a server started again on the same file
  // takes the access tokens of the last run (a client opens signed in), one on another file does
  // not. Whoever reads the secret can sign in as anyone: the file is the user's alone.
  void keptSecretKeepsClientsSignedInAcrossRuns() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The `demo-data` folder does not exist yet, so the server has to create it; the folder's
    // permissions are checked below as well.
    const QString kept = dir.filePath("demo-data/token-secret");
    FakeWmsServer::Options options;
    options.aesKey = kKey;
    options.tokenSecretFile = kept;
    server = std::make_unique<FakeWmsServer>(options);
    const QByteArray access = signIn("picker", "picker123", "DEMO");
    QVERIFY(!access.isEmpty());
    // Clearing the current-user bits, which match the owner's bits for a file this process
    // created, leaves only the owner, group and other bits. Only owner read and write may remain:
    // no execute bit, and nothing for group or others.
    QCOMPARE(QFileInfo(kept).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(QFileInfo(dir.filePath("demo-data")).permissions() &
                 ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A new server on the same file reads the same secret, so it accepts the token signed by the
    // previous server.
    server = std::make_unique<FakeWmsServer>(options);
    QCOMPARE(call("GET", "/app/v1/stock-pickings", access).status, 200);
    // A file that does not exist yet gets a new secret, so the old token no longer verifies.
    options.tokenSecretFile = dir.filePath("other/token-secret");
    server = std::make_unique<FakeWmsServer>(options);
    QCOMPARE(call("GET", "/app/v1/stock-pickings", access).status, 401);
  }

  // A repeated Idempotency-Key gets the first answer without the operation being done again,
  // for the last keys only: the oldest is forgotten first, so a server left running does not
  // grow with every call (the program keeps kRememberedKeys).
  void rememberedKeysAreBounded() {
    FakeWmsServer::Options options;
    options.aesKey = kKey;
    // Three keys fit in the server's memory. After k1 to k4, the remembered keys are k2, k3 and
    // k4, and k1 has been forgotten.
    options.rememberedKeys = 3;
    server = std::make_unique<FakeWmsServer>(options);
    const QByteArray token = signIn("picker", "picker123", "DEMO");
    const QJsonObject consumable = server->store().all("consumables").first().toObject();
    // Going through QVariant gives the id as text whether the store holds it as a number or as a
    // string.
    const QString id = consumable["id"].toVariant().toString();
    const auto onHand = [&] {
      // The store keeps the quantity as a string, so callers convert it to a number themselves.
      return server->store().find("consumables", id.toLongLong())->value("quantity").toString();
    };
    const qint64 start = onHand().toLongLong();
    const auto stockIn = [&](const QByteArray& key) {
      return call("POST", "/app/v1/consumables/" + id + ":adjust", token,
                  {{"delta", "1"}, {"reason", "count"}}, key)
          .status;
    };
    // Four new keys each add 1 to the quantity, so it ends at start + 4.
    for (const QByteArray key : {"k1", "k2", "k3", "k4"}) QCOMPARE(stockIn(key), 200);
    QCOMPARE(onHand().toLongLong(), start + 4);
    QCOMPARE(stockIn("k4"), 200);  // remembered: not done again
    // k2 is still among the last three keys, so replaying it changes nothing.
    QCOMPARE(stockIn("k2"), 200);
    QCOMPARE(onHand().toLongLong(), start + 4);
    // Trace: start + 4 plus one new adjustment gives start + 5.
    QCOMPARE(stockIn("k1"), 200);  // the oldest, forgotten: done as a new call
    QCOMPARE(onHand().toLongLong(), start + 5);
  }

  void listsFilterAndPage() {
    const QByteArray token = signIn("picker", "picker123", "DEMO");
    QUrlQuery q;
    q.addQueryItem("pageSize", "2");
    // The filter is a JSON object passed percent-encoded in `query`.
    q.addQueryItem("query", QString(QUrl::toPercentEncoding(R"({"pickingType":"OUTGOING"})")));
    const Answer page = call("GET", "/app/v1/stock-pickings?" + q.toString(), token);
    QCOMPARE(page.status, 200);
    QCOMPARE(page.json.value("items").toArray().size(), 2);
    // The sample pickings, the packed ones to load and the members of the waves.
    QCOMPARE(page.json.value("total").toString(), QString("162"));

    const QString productQuery =
        QUrl::toPercentEncoding(R"({"code":"SKU-2001"})", QByteArray(), "");
    const Answer product =
        call("GET", "/app/v1/products?page=1&pageSize=1&query=" + productQuery, token);
    QCOMPARE(product.json.value("items").toArray().first().toObject().value("weightGrams"),
             QJsonValue("680"));
    // `%5B` decodes to `[`, so the server receives `[not`. That is not valid JSON and is refused
    // with 400.
    QCOMPARE(call("GET", "/app/v1/products?query=%5Bnot", token).status, 400);
  }

  void pickingFlowRefusesWrongStepsAndAnnouncesChanges() {
    const QByteArray token = signIn("picker", "picker123", "DEMO");
    const Answer byNumber = call("GET", "/app/v1/stock-pickings/by-number/OUT-20261214-002", token);
    QCOMPARE(byNumber.status, 200);
    const QString id = byNumber.json.value("id").toString();
    QCOMPARE(byNumber.json.value("derivedState").toString(), QString("CONFIRMED"));

    // Listen to the event stream as the client does.
    QNetworkRequest sse(QUrl(server->eventUrl() + "?stream=dev1"));
    sse.setRawHeader("Authorization", "Bearer " + token);
    sse.setRawHeader("Accept", "text/event-stream");
    QByteArray streamed;
    QNetworkReply* stream = net.get(sse);
    // The lambda captures locals by reference, so the stream is aborted before the function
    // returns.
    connect(stream, &QNetworkReply::readyRead, this, [&] { streamed += stream->readAll(); });
    // Waiting until the server counts the stream as open ensures the `pick` event below is not
    // sent before anyone is listening.
    QTRY_COMPARE(server->openEventStreams(), 1);

    // A draft cannot be checked; a confirmed picking can, as the client's card offers.
    const QString draft = call("GET", "/app/v1/stock-pickings/by-number/OUT-20261214-001", token)
                              .json["id"]
                              .toString();
    QCOMPARE(call("POST", "/app/v1/stock-pickings/" + draft + ":check", token).status, 400);
    const QString confirmed =
        call("GET", "/app/v1/stock-pickings/by-number/OUT-20261214-003", token)
            .json["id"]
            .toString();
    QCOMPARE(call("POST", "/app/v1/stock-pickings/" + confirmed + ":check", token).status, 200);
    QCOMPARE(call("POST", "/app/v1/stock-pickings/" + id + ":pick", token).status, 200);
    // The picking is already PICKED, so a second pick is a wrong step.
    QCOMPARE(call("POST", "/app/v1/stock-pickings/" + id + ":pick", token).status, 400);
    QCOMPARE(call("GET", "/app/v1/stock-pickings/" + id, token).json.value("derivedState"),
             QJsonValue("PICKED"));
    QCOMPARE(call("POST", "/app/v1/stock-pickings/999999:pick", token).status, 404);

    // QTRY polls while the event loop runs, because the event reaches the stream asynchronously.
    QTRY_VERIFY(streamed.contains("event: wms-event"));
    QVERIFY(streamed.contains("stock-picking.pick"));
    QTRY_VERIFY(streamed.contains(": keep-alive"));
    stream->abort();
    stream->deleteLater();
  }

  // Packing again replaces the cartons; the consumables used are taken from stock on the first
  // pack only.
  void packReplacesCartonsAndDeductsOnce() {
    const QByteArray token = signIn("picker", "picker123", "DEMO");
    const QString id = call("GET", "/app/v1/stock-pickings/by-number/OUT-20261214-004", token)
                           .json["id"]
                           .toString();
    const QJsonObject box = server->store().all("consumables").first().toObject();
    const qint64 before = box.value("quantity").toString().toLongLong();
    const QJsonObject pack{
        {"cartons", QJsonArray{QJsonObject{{"boxNo", "BOX-001"}, {"lines", QJsonArray{}}}}},
        {"consumables",
         QJsonArray{QJsonObject{{"consumableId", box.value("id")}, {"quantity", "2"}}}}};
    // Two identical packs: the cartons are replaced, so one remains, and the two consumables are
    // deducted once, giving `before - 2`.
    for (int time = 0; time < 2; ++time)
      QCOMPARE(call("POST", "/app/v1/stock-pickings/" + id + ":pack", token, pack).status, 200);
    const QJsonArray cartons = call("GET", "/app/v1/stock-pickings/" + id + "/cartons", token)
                                   .json.value("items")
                                   .toArray();
    QCOMPARE(cartons.size(), 1);
    // `idOf` reads the store id from the object, so the stock is read again after the packs.
    const auto after = server->store().find("consumables", FakeStore::idOf(box));
    QCOMPARE(after->value("quantity").toString().toLongLong(), before - 2);
  }

  // Every member of every wave is a picking the outbound page finds by its number, in the
  // member's state; running a wave moves its pickings on too.
  void waveMembersArePickings() {
    const QByteArray token = signIn("picker", "picker123", "DEMO");
    int members = 0;
    for (const QJsonValue& w : server->store().all("waves")) {
      for (const QJsonValue& m : w.toObject().value("pickings").toArray()) {
        const QJsonObject member = m.toObject();
        const QString number = member.value("pickingNumber").toString();
        const Answer found = call("GET",
                                  "/app/v1/stock-pickings/by-number/" +
                                      QString::fromLatin1(QUrl::toPercentEncoding(number)),
                                  token);
        QVERIFY2(found.status == 200, qPrintable(number));
        QCOMPARE(found.json.value("derivedState"), member.value("derivedState"));
        ++members;
      }
    }
    QVERIFY(members > 100);
    // The first wave in the store has to be a draft for it to be run.
    const QJsonObject draft = server->store().all("waves").at(0).toObject();
    QCOMPARE(draft.value("status").toString(), QString("WAVE_DRAFT"));
    QCOMPARE(call("POST", "/app/v1/waves/" + draft.value("id").toString() + ":run", token).status,
             200);
    const QString first =
        draft.value("pickings").toArray().first().toObject().value("pickingNumber").toString();
    QCOMPARE(server->store().findBy("stockPickings", "pickingNumber", first)->value("derivedState"),
             QJsonValue("DONE"));
  }

  // A taken port is an error the caller can report, not an abort.
  void takenPortThrows() {
    FakeWmsServer::Options options;
    options.aesKey = kKey;
    // The port of the server started by `init`, which is still bound, so building a second server
    // on it fails.
    options.port = quint16(QUrl(server->baseUrl()).port());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, FakeWmsServer{options});
  }

  void faultsAndUnreachable() {
    const QByteArray token = signIn("picker", "picker123", "DEMO");
    // The last field, 1, limits the fault to one call, as the next two calls show; the drop below
    // passes -1 and lasts until `clearFaults`.
    server->scriptFault("/app/v1/products", {FakeWmsServer::Fault::Kind::status, 503, 0, 1});
    QCOMPARE(call("GET", "/app/v1/products", token).status, 503);
    QCOMPARE(call("GET", "/app/v1/products", token).status, 200);  // only once

    // Dropped for good (the network stack resends a GET once on a dropped connection).
    server->scriptFault("/app/v1/products", {FakeWmsServer::Fault::Kind::drop, 0, 0, -1});
    QVERIFY(call("GET", "/app/v1/products", token).error != QNetworkReply::NoError);
    server->clearFaults();

    // While the server is unreachable, a connection is refused rather than answered with an HTTP
    // status.
    server->setReachable(false);
    QCOMPARE(call("GET", "/app/v1/products", token).error, QNetworkReply::ConnectionRefusedError);
    server->setReachable(true);
    QCOMPARE(call("GET", "/app/v1/products", token).status, 200);
    // At least the 503, the first 200 and the dropped call are counted. A resent GET or the last
    // call can raise the count, hence the `>=`.
    QVERIFY(server->callCount("GET", "/app/v1/products") >= 3);
  }
};

QTEST_GUILESS_MAIN(TestFakeWmsServer)
#include "tst_fake_wms_server.moc"
