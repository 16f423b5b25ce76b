// The wire rules every generated message and client shares: int64 as exact decimal text, strict
// readers, unset versus empty, key order, the paging query, percent-encoding, path parameters,
// equality, hash and the text form.

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/index.h"
#include "support/api/recording_transport.h"

namespace {

// No error check: malformed JSON gives an empty object here.
QJsonObject parse(const QByteArray& json) {
  return QJsonDocument::fromJson(json).object();
}

// Runs the read and returns the thrown WireError's kind, storing its message when a pointer is
// given. If nothing is thrown there is no kind to return, so the test run is aborted.
template <class F>
WireError::Kind failureKind(F&& read, QString* message = nullptr) {
  try {
    read();
  } catch (const WireError& e) {
    if (message) *message = e.message();
    return e.kind();
  }
  qFatal("expected a WireError");
}

}  // namespace

// Lets WireError::Kind serve as a QTest data column type.
Q_DECLARE_METATYPE(WireError::Kind)

class TestWireCodec : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void int64AboveDoublePrecisionStaysExact() {
    // 2^53 + 1 = 9007199254740993, the first integer a double cannot hold. The test expects it
    // written as quoted text, and read back exactly from text, from a QJsonValue and from a number
    // literal in parsed text.
    const qint64 big = (qint64(1) << 53) + 1;
    const InventoryServiceV1StockCartonLine line{.quantity = big};
    QCOMPARE(line.toJson(), QByteArray(R"({"quantity":"9007199254740993"})"));
    QCOMPARE(InventoryServiceV1StockCartonLine::fromJson(parse(line.toJson())).quantity, big);
    QJsonObject asNumber;
    asNumber.insert("quantity", QJsonValue(big));
    QCOMPARE(InventoryServiceV1StockCartonLine::fromJson(asNumber).quantity, big);
    // As the server sends it: a number literal in the answer's text.
    QCOMPARE(InventoryServiceV1StockCartonLine::fromJson(parse(R"({"quantity":9007199254740993})"))
                 .quantity,
             big);
  }

  void int64ListIsWrittenAsStrings() {
    // Each 64-bit element is written as a quoted string, never as a bare number.
    JsonWriter w;
    wire::writeValue(w, QList<qint64>{1, 2});
    QCOMPARE(w.take(), QByteArray(R"(["1","2"])"));
  }

  // Values that a reader refuses, and how.
  void badValuesFail_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<WireError::Kind>("kind");
    QTest::addColumn<QString>("message");
    using K = WireError::Kind;
    QTest::newRow("int32 from a string")
        << QByteArray(R"({"expiryWarningDays":"5"})") << K::Type << QString();
    QTest::newRow("int32 from a fraction")
        << QByteArray(R"({"expiryWarningDays":5.5})") << K::Type << QString();
    QTest::newRow("int64 from text with letters")
        << QByteArray(R"({"weightGrams":"25O"})") << K::Format << QString();
    QTest::newRow("int64 from text with a sign and space")
        << QByteArray(R"({"weightGrams":"+ 250"})") << K::Format << QString();
    QTest::newRow("int64 from a fraction")
        << QByteArray(R"({"weightGrams":2.5})") << K::Format << QString();
    QTest::newRow("int64 beyond 64 bits")
        << QByteArray(R"({"weightGrams":"99999999999999999999"})") << K::Format << QString();
    QTest::newRow("int64 from a bool")
        << QByteArray(R"({"weightGrams":true})") << K::Type << QString();
    QTest::newRow("bool from a string")
        << QByteArray(R"({"enable":"true"})") << K::Type << QString();
    QTest::newRow("string from a number") << QByteArray(R"({"name":5})") << K::Type << QString();
  }

  void badValuesFail() {
    QFETCH(QByteArray, json);
    QFETCH(WireError::Kind, kind);
    QCOMPARE(failureKind([&] { ProductServiceV1Product::fromJson(parse(json)); }), kind);
  }

  void enumReadingIsExact_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    // Matching is case-sensitive: "Bearer" is refused, while "bearer" reads in
    // readsTheServerAnswer. Failures have kind InvalidArgument.
    QTest::newRow("capitalised") << QByteArray(R"({"token_type":"Bearer"})")
                                 << "Unknown AuthenticationServiceV1TokenType value: Bearer";
    QTest::newRow("other member") << QByteArray(R"({"token_type":"MAC"})")
                                  << "Unknown AuthenticationServiceV1TokenType value: MAC";
  }

  void enumReadingIsExact() {
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    QString got;
    QCOMPARE(
        failureKind([&] { AuthenticationServiceV1LoginResponse::fromJson(parse(json)); }, &got),
        WireError::Kind::InvalidArgument);
    QCOMPARE(got, message);
  }

  void nestedEnumKeepsItsDollarName() {
    QString got;
    failureKind(
        [] { InventoryServiceV1StockPicking::fromJson(parse(R"({"derivedState":"INTERNAL"})")); },
        &got);
    // Messages and enumText use the schema name with '$', the C++ type uses '_', and toWire gives
    // the wire string.
    QCOMPARE(got, "Unknown InventoryServiceV1StockPicking$DerivedState value: INTERNAL");
    QCOMPARE(wire::enumText(InventoryServiceV1StockPicking_PickingType::internal),
             "InventoryServiceV1StockPicking$PickingType.internal");
    QCOMPARE(wire::toWire(InventoryServiceV1StockPicking_PickingType::inventoryAdjustment),
             "INVENTORY_ADJUSTMENT");
  }

  void readsTheServerAnswer() {
    // expires_in as a number and refresh_expires_in as text both read. A null scope and a missing
    // id_token both end up unset, and the unknown key is ignored.
    const auto reply = AuthenticationServiceV1LoginResponse::fromJson(parse(
        R"({"access_token":"a.b.c","expires_in":7200,"refresh_expires_in":"86400",
            "scope":null,"token_type":"bearer","unknown":[1,2]})"));
    QCOMPARE(reply.access_token, "a.b.c");
    QCOMPARE(reply.expires_in, 7200);
    QCOMPARE(reply.refresh_expires_in, 86400);
    QVERIFY(!reply.scope);     // null
    QVERIFY(!reply.id_token);  // missing
    QCOMPARE(reply.token_type, AuthenticationServiceV1TokenType::bearer);
  }

  void unsetListIsNotEmptyList_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("absent") << QByteArray(R"({"pickingNumber":"P1"})");
    QTest::newRow("empty") << QByteArray(R"({"moves":[],"pickingNumber":"P1"})");
    QTest::newRow("nested") << QByteArray(
        R"({"moves":[{"plannedQuantity":"2","productCode":"A","state":"DONE"}],"pickingNumber":"P1"})");
  }

  void unsetListIsNotEmptyList() {
    QFETCH(QByteArray, json);
    const auto picking = InventoryServiceV1StockPicking::fromJson(parse(json));
    // moves is set exactly when the key appears, even as []. The writer then reproduces each row
    // byte for byte, so unset fields are omitted and an empty list is written back.
    QCOMPARE(picking.moves.has_value(), json.contains("moves"));
    QCOMPARE(picking.toJson(), json);
  }

  void wrongShapeOfNestedValuesFails() {
    // An object where a list belongs, and a number where a message belongs, are both Type
    // failures.
    QCOMPARE(
        failureKind([] { InventoryServiceV1StockPicking::fromJson(parse(R"({"moves":{}})")); }),
        WireError::Kind::Type);
    QCOMPARE(
        failureKind([] { InventoryServiceV1StockPicking::fromJson(parse(R"({"moves":[1]})")); }),
        WireError::Kind::Type);
  }

  void writerKeepsDeclaredOrder() {
    InventoryServiceV1StockMove move;
    move.productCode = "SKU-1";
    move.plannedQuantity = 4;
    InventoryServiceV1StockPicking picking;
    picking.pickingType = InventoryServiceV1StockPicking_PickingType::internal;
    picking.moves = QList{move};
    // Keys come out in declared order, not assignment order: moves precedes pickingType although
    // assigned last. Unset fields are left out.
    QCOMPARE(
        picking.toJson(),
        QByteArray(
            R"({"moves":[{"plannedQuantity":"4","productCode":"SKU-1"}],"pickingType":"INTERNAL"})"));
  }

  void writerEscapesText() {
    // Quote, backslash, tab, newline, a control character and non-ASCII text must survive a write
    // and read unchanged.
    const QString tricky =
        QString::fromUtf8("quote \" back \\ tab \t nl \n bell \x07 \xE4\xB8\xAD");
    const InventoryServiceV1StockCarton carton{.boxNo = tricky};
    QCOMPARE(InventoryServiceV1StockCarton::fromJson(parse(carton.toJson())).boxNo, tricky);
  }

  void pagingQuery_data() {
    // Parameters follow a fixed order whatever the struct's member order: page, pageSize,
    // noPaging, then query, then filter. Unset ones are omitted.
    QTest::addColumn<PaginationPagingRequest>("paging");
    QTest::addColumn<QString>("path");
    QTest::newRow("nothing set") << PaginationPagingRequest{} << "/app/v1/stock-pickings";
    QTest::newRow("page, size, no paging")
        << PaginationPagingRequest{.noPaging = true, .page = 2, .pageSize = 50}
        << "/app/v1/stock-pickings?page=2&pageSize=50&noPaging=true";
    QTest::newRow("query and filter after the numbers")
        << PaginationPagingRequest{.filter = "f", .page = 1, .query = "q"}
        << "/app/v1/stock-pickings?page=1&query=q&filter=f";
    // A space becomes %20 rather than '+'; '&', '=' and UTF-8 bytes are percent-encoded, while
    // ~!*'() stay as they are.
    QTest::newRow("query encoding")
        << PaginationPagingRequest{.query = QString::fromUtf8("a b&c=\xC3\xBC~!*'()")}
        << "/app/v1/stock-pickings?query=a%20b%26c%3D%C3%BC~!*'()";
  }

  void pagingQuery() {
    QFETCH(PaginationPagingRequest, paging);
    QFETCH(QString, path);
    RecordingTransport transport;
    ApiClient api(transport);
    // The transport records the request, and last() exposes its path with the query.
    runNow(api.stockPickingService().list(paging));
    QCOMPARE(transport.last().path, path);
  }

  // A path parameter that would not address exactly one segment is refused before sending.
  void badPathParametersAreRefused_data() {
    // An unset value, an empty one, "." and ".." are all refused.
    QTest::addColumn<std::optional<QString>>("number");
    QTest::newRow("unset") << std::optional<QString>();
    QTest::newRow("empty") << std::optional<QString>("");
    QTest::newRow("dot") << std::optional<QString>(".");
    QTest::newRow("dot dot") << std::optional<QString>("..");
  }

  void badPathParametersAreRefused() {
    QFETCH(std::optional<QString>, number);
    RecordingTransport transport;
    ApiClient api(transport);
    QCOMPARE(failureKind([&] {
               runNow(api.stockPickingService().getStockPickingByNumber({.number = number}));
             }),
             WireError::Kind::InvalidArgument);
    // Refused before sending: the transport saw no call.
    QVERIFY(transport.calls().isEmpty());
  }

  void unsetNumericPathParameterIsRefused() {
    RecordingTransport transport;
    ApiClient api(transport);
    // The empty request leaves the numeric id unset, which is refused like the text cases.
    QCOMPARE(failureKind([&] { runNow(api.stockPickingService().cancel({})); }),
             WireError::Kind::InvalidArgument);
    QVERIFY(transport.calls().isEmpty());
  }

  void replyMustBeAnObject() {
    RecordingTransport transport;
    ApiClient api(transport);
    // A JSON array answer is refused with Type, for get and for cancel alike.
    transport.answerWith(QJsonArray{1});
    QCOMPARE(failureKind([&] { runNow(api.stockPickingService().get({.id = 1})); }),
             WireError::Kind::Type);
    QCOMPARE(failureKind([&] { runNow(api.stockPickingService().cancel({.id = 1})); }),
             WireError::Kind::Type);
  }

  void typedAndRawReplies() {
    RecordingTransport transport;
    ApiClient api(transport);
    transport.answerWith(parse(R"({"id":"42","pickingNumber":"P-1","extra":true})"));
    // The typed reply ignores the extra key. create hands back the same answer as a raw object,
    // and its empty request is sent as "{}".
    const auto picking = runNow(api.stockPickingService().get({.id = 42}));
    QCOMPARE(picking.id, 42);
    QCOMPARE(picking.pickingNumber, "P-1");
    const QJsonObject raw = runNow(api.stockPickingService().create({}));
    QCOMPARE(raw.value("id").toString(), "42");
    QCOMPARE(transport.last().body, QByteArray("{}"));
  }

  // Lists compare by their elements; the hash agrees with equality.
  void equalityAndHash() {
    // a and b are built alike. c differs only in a nested productCode. unsetMoves and emptyMoves
    // differ only in moves being unset versus an empty list.
    const InventoryServiceV1StockMove move{.productCode = "A"};
    const InventoryServiceV1StockPicking a{.id = 1, .moves = QList{move}};
    const InventoryServiceV1StockPicking b{.id = 1, .moves = QList{move}};
    InventoryServiceV1StockPicking c = b;
    c.moves->first().productCode = "B";
    const InventoryServiceV1StockPicking unsetMoves{.id = 1};
    const InventoryServiceV1StockPicking emptyMoves{.id = 1,
                                                    .moves = QList<InventoryServiceV1StockMove>{}};
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(a != c);
    QVERIFY(unsetMoves != emptyMoves);
    QVERIFY(qHash(a) != qHash(c));
  }

  void textForm() {
    const InventoryServiceV1StockCarton carton{
        .boxNo = "B1", .lines = QList<InventoryServiceV1StockCartonLine>{{.quantity = 2}}};
    // Fields appear in declared order, unset ones as null, and a nested list in brackets. A 64-bit
    // quantity is shown as a bare number, not quoted text.
    QCOMPARE(carton.toString(),
             "InventoryServiceV1StockCarton(boxNo: B1, createdAt: null, grossWeightG: null, id: "
             "null, lines: [InventoryServiceV1StockCartonLine(cartonId: null, currencyCode: null, "
             "declaredUnitValueCents: null, id: null, netWeightG: null, productCode: null, "
             "quantity: 2)], pickingId: null, remark: null, tenantId: null)");
    const InventoryServiceV1StockPicking picking{
        .pickingType = InventoryServiceV1StockPicking_PickingType::outgoing};
    // Enumeration members show as the schema type name with '$', then a dot and the member.
    QVERIFY(picking.toString().contains(
        "pickingType: InventoryServiceV1StockPicking$PickingType.outgoing"));
  }

  // Passwords and tokens never reach a text form; the writer still sends them.
  void secretsAreHiddenInText() {
    const AuthenticationServiceV1LoginRequest login{
        .grant_type = AuthenticationServiceV1GrantType::password,
        .password = "hunter2",
        .username = "alice"};
    // The password is masked as ***, other fields are shown as they are, and toJson still carries
    // the password.
    QVERIFY(!login.toString().contains("hunter2"));
    QVERIFY(login.toString().contains("password: ***"));
    QVERIFY(login.toString().contains("username: alice"));
    QVERIFY(login.toJson().contains("hunter2"));
    const AuthenticationServiceV1LoginResponse reply{.access_token = "eyJ.payload.sig",
                                                     .refresh_token = "r-1"};
    // Both the access and refresh tokens are kept out of the reply's text form.
    QVERIFY(!reply.toString().contains("eyJ"));
    QVERIFY(!reply.toString().contains("r-1"));
  }
};

QTEST_GUILESS_MAIN(TestWireCodec)
#include "tst_wire_codec.moc"
