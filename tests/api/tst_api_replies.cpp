// Reading the replies the features lean on most: paged lists with totals, nested lines, the
// dictionary's per-language labels, 64-bit identifier lists and Base64 file content.

#include <QJsonDocument>
#include <QtTest>
#include <functional>

#include "api/app/service/v1/index.h"
#include "support/api/recording_transport.h"

namespace {

// Aborts on malformed JSON, so a typo in a test literal is never mistaken for a reader failure.
QJsonObject parse(const QByteArray& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) qFatal("bad test JSON: %s", json.constData());
  return doc.object();
}

// Returns the message of the WireError the read throws, or a fixed sentinel when nothing is thrown
// so an expected-message comparison fails visibly. Other exceptions pass through.
QString readFailure(const std::function<void()>& read) {
  try {
    read();
  } catch (const WireError& e) {
    return e.message();
  }
  return QStringLiteral("(no failure)");
}

}  // namespace

class TestApiReplies : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void pagedListWithNestedLines() {
    RecordingTransport transport;
    ApiClient api(transport);
    // The answer mixes forms on purpose: ids "42" as text and 43 as a number, expectedQty as text
    // and receivedQty as a number. A null status and absent lines must both read as unset.
    transport.answerWith(parse(R"({
      "items": [
        {"id": "42", "asnNumber": "ASN-1", "status": "ASN_RECEIVING",
         "lines": [{"id": 7, "skuCode": "A", "expectedQty": "10", "receivedQty": 12,
                    "qcStatus": "QC_PASS", "crossDock": false,
                    "declareConfirmStatus": "DECLARE_UNCONFIRMED"}]},
        {"id": 43, "status": null}
      ],
      "total": "57"})"));
    // runNow completes the call against the recorded answer above. The page and size only shape
    // the request.
    const auto reply = runNow(api.asnService().list({.page = 1, .pageSize = 2}));
    QCOMPARE(reply.total, 57);
    QCOMPARE(reply.items->size(), 2);
    const auto& asn = reply.items->at(0);
    QCOMPARE(asn.id, 42);
    QCOMPARE(asn.status, AsnServiceV1AsnStatus::asnReceiving);
    const auto& line = asn.lines->at(0);
    QCOMPARE(line.receivedQty, 12);
    QCOMPARE(line.expectedQty, 10);
    QCOMPARE(line.qcStatus, AsnServiceV1AsnQcStatus::qcPass);
    QCOMPARE(line.crossDock, false);
    QVERIFY(!reply.items->at(1).status);
    QVERIFY(!reply.items->at(1).lines);
  }

  // An absent items key leaves the list unset rather than empty. An absent total stays unset too,
  // while an explicit 0 reads as 0.
  void listWithoutItemsHasNoList() {
    const auto empty = WaveServiceV1ListWaveResponse::fromJson(parse(R"({"total":0})"));
    QVERIFY(!empty.items);
    QCOMPARE(empty.total, 0);
    const auto none = InventoryServiceV1ListLocationResponse::fromJson(parse("{}"));
    QVERIFY(!none.items);
    QVERIFY(!none.total);
  }

  void waveRunReply() {
    // derivedState carries a value no enumeration declares and is still read as plain text. A
    // 64-bit quantity given as text reads as a number.
    const auto run = WaveServiceV1RunWaveResponse::fromJson(parse(R"({
      "succeeded": 3, "failed": 1,
      "failures": [{"pickingId": "8", "pickingNumber": "OUT-8", "derivedState": "SOMETHING_NEW",
                    "errorMessage": "short", "lines": [{"skuCode": "A", "totalQty": "2"}]}]})"));
    QCOMPARE(run.succeeded, 3);
    QCOMPARE(run.failed, 1);
    const auto& failure = run.failures->first();
    QCOMPARE(failure.derivedState, "SOMETHING_NEW");
    QCOMPARE(failure.lines->first().totalQty, 2);
  }

  // i18n is a map from language key to label object. An empty object gives a present but empty
  // map, and a missing key leaves it unset.
  void dictionaryLabelsPerLanguage() {
    const auto reply = DictServiceV1ListDictEntryByTypeCodeResponse::fromJson(parse(R"({
      "items": [
        {"entryValue": "PURCHASE", "sortOrder": 1,
         "i18n": {"zh_CN": {"entryLabel": "采购"}, "en_US": {"entryLabel": "Purchase"}}},
        {"entryValue": "EMPTY", "i18n": {}},
        {"entryValue": "NONE"}
      ]})"));
    const auto& items = *reply.items;
    QCOMPARE(items[0].i18n->size(), 2);
    QCOMPARE(items[0].i18n->value("zh_CN").entryLabel, QString::fromUtf8("采购"));
    QCOMPARE(items[0].i18n->value("en_US").entryLabel, "Purchase");
    QVERIFY(items[1].i18n && items[1].i18n->isEmpty());
    QVERIFY(!items[2].i18n);
    // Written back, the map keeps its members (keys as data, values by their own writer).
    QCOMPARE(DictServiceV1DictEntry::fromJson(parse(items[0].toJson())), items[0]);
    // A type error names only the innermost key, entryLabel, not the path to it through i18n and
    // en_US.
    QCOMPARE(readFailure([] {
               DictServiceV1DictEntry::fromJson(parse(R"({"i18n":{"en_US":{"entryLabel":5}}})"));
             }),
             "Type error at \"entryLabel\": expected string, got number");
    // sortOrder is a 32-bit counter and takes only JSON numbers, unlike the 64-bit fields that
    // also accept text.
    QVERIFY(readFailure([] {
              DictServiceV1DictEntry::fromJson(parse(R"({"sortOrder":"1"})"));
            }).startsWith("Type error"));
  }

  void int64ListsReadFromNumbersAndText() {
    // Both lists read mixed text and numbers, but writing always gives strings: ["1",2] comes back
    // as ["1","2"]. An absent list stays unset.
    const auto user =
        IdentityServiceV1User::fromJson(parse(R"({"roleIds":["1",2],"roleNames":["a"]})"));
    QCOMPARE(*user.roleIds, (QList<qint64>{1, 2}));
    QCOMPARE(user.toJson(), QByteArray(R"({"roleIds":["1","2"],"roleNames":["a"]})"));
    const auto settle = RmaServiceV1SettleRmaResponse::fromJson(parse(R"({"pickingIds":[5,"6"]})"));
    QCOMPARE(*settle.pickingIds, (QList<qint64>{5, 6}));
    QCOMPARE(settle.toJson(), QByteArray(R"({"pickingIds":["5","6"]})"));
    QVERIFY(!RmaServiceV1SettleRmaResponse::fromJson(parse("{}")).pickingIds);
  }

  void base64Download() {
    RecordingTransport transport;
    ApiClient api(transport);
    // Nine bytes, some outside ASCII, so the Base64 round trip is exercised beyond plain text. The
    // size arrives as text "9" and reads as 9.
    const QByteArray photo("\xFF\xD8\xFF\xE0 jpeg", 9);
    QJsonObject answer{
        {"file", QString::fromLatin1(photo.toBase64())}, {"mime", "image/jpeg"}, {"size", "9"}};
    transport.answerWith(answer);
    const auto reply = runNow(api.fileTransferService().downloadFile({.fileId = 9}));
    QCOMPARE(QByteArray::fromBase64(reply.file->toLatin1()), photo);
    QCOMPARE(reply.size, 9);
    // The text form must not repeat the file content.
    QVERIFY(!reply.toString().contains(*reply.file));
    // Neither content nor address: still a reply, both absent.
    const auto bare = StorageServiceV1DownloadFileResponse::fromJson(parse(R"({"mime":"x"})"));
    QVERIFY(!bare.file && !bare.downloadUrl);
  }

  void memberNamedApartFromItsKey() {
    // The wire key stays extension in both directions. Only the C++ member and the text form use
    // extension_, and the enumeration appears as Type.member.
    const auto attachment = StorageServiceV1Attachment::fromJson(
        parse(R"({"bizId":"17","bizType":"BIZ_STOCK_PICKING","extension":"jpg"})"));
    QCOMPARE(attachment.extension_, "jpg");
    QCOMPARE(attachment.toJson(),
             QByteArray(R"({"bizId":"17","bizType":"BIZ_STOCK_PICKING","extension":"jpg"})"));
    QVERIFY(attachment.toString().startsWith(
        "StorageServiceV1Attachment(bizId: 17, bizType: StorageServiceV1AttachmentBizType."
        "bizStockPicking, createdAt: null, extension_: jpg, "));
  }

  // Unknown wire strings name the enumeration, nested ones with their "$".
  void unknownEnumerationValues_data() {
    // row picks the read lambda at the same index in unknownEnumerationValues, and message is the
    // full expected text.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    QTest::newRow("inbox status") << 0
                                  << "Unknown Internal_messageServiceV1InternalMessageRecipient$"
                                     "Status value: ARCHIVED";
    QTest::newRow("gender") << 1 << "Unknown IdentityServiceV1User$Gender value: OTHER";
    QTest::newRow("zone") << 2 << "Unknown InventoryServiceV1StockLocation$ZoneType value: zone_qc";
    QTest::newRow("attachment type")
        << 3 << "Unknown StorageServiceV1AttachmentBizType value: BIZ_OTHER";
    QTest::newRow("asn status") << 4 << "Unknown AsnServiceV1AsnStatus value: ASN_CLOSED";
    QTest::newRow("task type") << 5 << "Unknown WtServiceV1WarehouseTaskType value: TASK_TYPE_X";
  }

  void unknownEnumerationValues() {
    QFETCH(int, row);
    QFETCH(QString, message);
    const std::function<void()> reads[] = {
        [] {
          // The first item's READ is accepted; reading fails on the second item, so unknown values
          // are caught inside lists too.
          Internal_messageServiceV1ListUserInboxResponse::fromJson(
              parse(R"({"items":[{"status":"READ"},{"status":"ARCHIVED"}]})"));
        },
        [] { IdentityServiceV1User::fromJson(parse(R"({"gender":"OTHER"})")); },
        [] { InventoryServiceV1StockLocation::fromJson(parse(R"({"zoneType":"zone_qc"})")); },
        [] {
          StorageServiceV1ListAttachmentsResponse::fromJson(
              parse(R"({"items":[{"bizType":"BIZ_OTHER"}]})"));
        },
        [] { AsnServiceV1Asn::fromJson(parse(R"({"status":"ASN_CLOSED"})")); },
        [] { WtServiceV1WarehouseTask::fromJson(parse(R"({"taskType":"TASK_TYPE_X"})")); },
    };
    QCOMPARE(readFailure(reads[row]), message);
  }

  // Counters the server sends as JSON numbers only.
  void int32CountersRefuseText_data() {
    // Each row indexes the lambda list in int32CountersRefuseText; every lambda sends the counter
    // as text.
    QTest::addColumn<int>("row");
    QTest::newRow("run failed") << 0;
    QTest::newRow("box count") << 1;
    QTest::newRow("aging bucket") << 2;
    QTest::newRow("registered serials") << 3;
    QTest::newRow("approval step") << 4;
  }

  void int32CountersRefuseText() {
    QFETCH(int, row);
    const std::function<void()> reads[] = {
        [] { WaveServiceV1RunWaveResponse::fromJson(parse(R"({"failed":"1"})")); },
        [] { LoadingServiceV1LoadingListLine::fromJson(parse(R"({"boxCount":"2"})")); },
        [] { InventoryServiceV1StockAgingRow::fromJson(parse(R"({"bucketDays":"30"})")); },
        [] { SnServiceV1RegisterSerialsResponse::fromJson(parse(R"({"registered":"3"})")); },
        [] { ApprovalServiceV1ApprovalRequest::fromJson(parse(R"({"currentStep":"1"})")); },
    };
    QVERIFY(readFailure(reads[row]).startsWith("Type error"));
  }

  // Counts of declared messages and enumerations in the generated schema. Adding or removing a
  // type must update them.
  void schemaHoldsEveryDeclaredType() {
    QCOMPARE(api_schema::messages, 149);
    QCOMPARE(api_schema::enumerations, 31);
  }
};

QTEST_GUILESS_MAIN(TestApiReplies)
#include "tst_api_replies.moc"
