/*
 * Tests DictRepositoryImpl over a ScriptedTransport, whose queued answers feed the calls in turn
 * and whose `calls` list is counted, along with the static DictLabelResolver. The fixture gives
 * the repository a session function that reads its own `session` field, so a test can change the
 * sign-in between calls. `list` runs listByTypeCode to its end with awaitTask. The tests check
 * which reply entries are kept and how labels are chosen by locale. They also check that results,
 * even empty ones, are remembered per type code and session, and that failures are mapped and not
 * remembered. A late answer after a session change or after the repository's destruction must be
 * handed back without being stored.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "features/dict/data/dict_repository_impl.h"
#include "features/dict/domain/dict_failure.h"
#include "features/dict/domain/dict_label_resolver.h"
#include "support/api/scripted_transport.h"
#include "support/session/await_task.h"

// Lets the failure rows carry the category as a QTest column.
Q_DECLARE_METATYPE(ApiExceptionCategory)

namespace {

// Invalid JSON gives an empty object, which the repository reads as having no items.
QJsonObject reply(const char* json) {
  return QJsonDocument::fromJson(json).object();
}

// The entries as "value=key:label,key:label" texts, in list order.
QStringList texts(const DictEntries& entries) {
  QStringList out;
  for (const DictEntryInfo& e : entries) {
    QStringList labels;
    // One "key:label" per label, joined by commas after the entry value.
    for (auto it = e.labels.cbegin(); it != e.labels.cend(); ++it)
      labels << it.key() + QLatin1Char(':') + it.value();
    out << e.value + QLatin1Char('=') + labels.join(QLatin1Char(','));
  }
  return out;
}

// `session` is read through the lambda at each call, so assigning it acts as another sign-in; the
// transport comes first because the client and data source refer to it.
struct Fixture {
  ScriptedTransport transport;
  ApiClient api{transport};
  quint64 session = 1;
  // The lambda captures `this`, so a Fixture must stay where it was built.
  DictRepositoryImpl repository{std::make_unique<DictRemoteDataSource>(api.dictEntryLookup()),
                                [this] { return session; }};

  // Defaults to the type code whose request path the first test checks.
  DictEntries list(const QString& code = QStringLiteral("APPROVAL_BIZ_TYPE")) {
    return awaitTask(repository.listByTypeCode(code));
  }
};

// Built directly, not parsed. ORDER appears twice so that the first can win. ODD has only the keys
// "zh_CN" and "zh", neither of which matches the "zh-CN" key that locale zh_CN resolves to.
const DictEntries kEntries = {
    {"QUOTATION", {{"zh-CN", "报价审批"}, {"en-US", "Quotation"}}},
    {"ORDER", {{"zh-CN", "订单审批"}}},
    {"ORDER", {{"zh-CN", "第二个订单"}, {"en-US", "Second order"}}},
    {"ODD", {{"zh_CN", "下划线"}, {"zh", "只有语言"}}},
};

// Each item lacks a label to show: an empty value, no i18n, an empty i18n, or only empty labels;
// all four are dropped.
const char* const kSkippedEntries =
    R"({"items":[{"entryValue":"","i18n":{"zh-CN":{"entryLabel":"空"}}},
                              {"entryValue":"A"},
                              {"entryValue":"B","i18n":{}},
                              {"entryValue":"C","i18n":{"zh-CN":{"entryLabel":""},"en-US":{}}}]})";
// Z is disabled yet kept with only its zh-CN label, since the empty en-US label is dropped; the
// repeated A stays a separate entry, and reply order is kept despite sortOrder.
const char* const kShownEntries = R"({"items":[{"entryValue":"Z","isEnabled":false,"sortOrder":9,
                               "i18n":{"zh-CN":{"entryLabel":"甲"},"en-US":{"entryLabel":""}}},
                              {"entryValue":"A","sortOrder":1,
                               "i18n":{"en-US":{"entryLabel":"Alpha"},"zh-CN":{"entryLabel":"阿"}}},
                              {"entryValue":"A","i18n":{"zh-CN":{"entryLabel":"又一个"}}}]})";
// An entry without i18n, so the list comes out empty, yet the result is still remembered.
const char* const kNoShownEntry = R"({"items":[{"entryValue":"A"}]})";
// One entry per answer, so the label shows which answer a call got.
const char* const kEntryA = R"({"items":[{"entryValue":"A",
                                                "i18n":{"zh-CN":{"entryLabel":"甲"}}}]})";
const char* const kEntryB = R"({"items":[{"entryValue":"B",
                                                "i18n":{"zh-CN":{"entryLabel":"乙"}}}]})";
const char* const kEntryC = R"({"items":[{"entryValue":"C",
                                                "i18n":{"zh-CN":{"entryLabel":"丙"}}}]})";

}  // namespace

class TestDictRepository : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void entriesThatCanBeShown_data() {
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("no items") << reply("{}") << QStringList();
    QTest::newRow("empty value, no i18n, only empty labels are left out")
        << reply(kSkippedEntries) << QStringList();
    QTest::newRow("one language is enough; empty labels dropped; disabled kept; reply order")
        << reply(kShownEntries)
        << QStringList{"Z=zh-CN:甲", "A=en-US:Alpha,zh-CN:阿", "A=zh-CN:又一个"};
  }
  void entriesThatCanBeShown() {
    QFETCH(QJsonObject, answer);
    QFETCH(QStringList, entries);
    Fixture f;
    f.transport.answers << QJsonValue(answer);
    QCOMPARE(texts(f.list()), entries);
    // One GET, with the type code as a query parameter.
    QCOMPARE(f.transport.calls.size(), 1);
    QCOMPARE(f.transport.calls[0].method, QString("GET"));
    QCOMPARE(f.transport.calls[0].path,
             QString("/app/v1/dict/entries/by-type-code?typeCode=APPROVAL_BIZ_TYPE"));
  }

  void labelByValue_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("label");
    // The locale uses an underscore while the label keys use a hyphen; both rows still match.
    QTest::newRow("zh_CN") << "QUOTATION"
                           << "zh_CN"
                           << "报价审批";
    QTest::newRow("en_US") << "QUOTATION"
                           << "en_US"
                           << "Quotation";
    QTest::newRow("no label in that language") << "ORDER"
                                               << "en_US"
                                               << "";
    QTest::newRow("first entry of a value wins") << "ORDER"
                                                 << "zh_CN"
                                                 << "订单审批";
    QTest::newRow("case counts") << "quotation"
                                 << "zh_CN"
                                 << "";
    QTest::newRow("unknown value") << "NONE"
                                   << "zh_CN"
                                   << "";
    QTest::newRow("empty value") << ""
                                 << "zh_CN"
                                 << "";
    QTest::newRow("server keys zh_CN or zh never match") << "ODD"
                                                         << "zh_CN"
                                                         << "";
  }
  void labelByValue() {
    QFETCH(QString, value);
    QFETCH(QString, locale);
    QFETCH(QString, label);
    QCOMPARE(DictLabelResolver::labelByValue(value, kEntries, locale), label);
  }

  void anEmptyAnswerIsKeptForTheSession() {
    Fixture f;
    f.transport.answers << QJsonValue(reply(kNoShownEntry));
    QVERIFY(f.list().isEmpty());
    // The second call is served from memory: the call count stays 1.
    QVERIFY(f.list().isEmpty());
    QCOMPARE(f.transport.calls.size(), 1);
    // Another type code is its own entry.
    f.list(QStringLiteral("OTHER"));
    QCOMPARE(f.transport.calls.size(), 2);
  }

  void failuresMapByCategoryAndAreNotKept_data() {
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<QString>("failure");
    QTest::newRow("auth") << ApiExceptionCategory::auth << "DictUnauthorizedFailure";
    QTest::newRow("business") << ApiExceptionCategory::business << "DictInvalidInputFailure";
    QTest::newRow("network") << ApiExceptionCategory::network << "DictNetworkFailure";
    QTest::newRow("server") << ApiExceptionCategory::server << "DictNetworkFailure";
    QTest::newRow("unknown") << ApiExceptionCategory::unknown << "DictUnknownFailure";
  }
  void failuresMapByCategoryAndAreNotKept() {
    QFETCH(ApiExceptionCategory, category);
    QFETCH(QString, failure);
    Fixture f;
    // A failure is queued before a good answer, so a retry can show the failure was not stored.
    f.transport.answers << failureOf(category) << QJsonValue(reply(kEntryA));
    try {
      f.list();
      QFAIL("no failure");
    } catch (const DictFailure& e) {
      // Each failure kind is told apart by its what() text.
      QCOMPARE(QString::fromUtf8(e.what()), failure);
    }
    // The next call asks the server again.
    QCOMPARE(texts(f.list()), QStringList{"A=zh-CN:甲"});
    // Two calls in all: the failed result was not remembered.
    QCOMPARE(f.transport.calls.size(), 2);
  }

  // Another sign-in (maybe of another tenant) must not see the labels read before it; an answer
  // that arrives after the change is handed over but not kept.
  void theMemoryGoesWhenTheSignInChanges() {
    Fixture f;
    f.transport.answers << QJsonValue(reply(kEntryA)) << QJsonValue(reply(kEntryB));
    f.list();
    // A new session makes the same type code go to the server again.
    f.session = 2;
    QCOMPARE(texts(f.list()), QStringList{"B=zh-CN:乙"});
    QCOMPARE(f.transport.calls.size(), 2);

    // Delays the answer so the session can change while the call is running.
    f.transport.delayMs = 20;
    f.transport.answers << QJsonValue(reply(kEntryC));
    auto late = f.repository.listByTypeCode(QStringLiteral("LATE"));
    f.session = 3;
    // The caller still gets the late answer, although the session changed meanwhile.
    QCOMPARE(texts(awaitTask(std::move(late))), QStringList{"C=zh-CN:丙"});
    f.list(QStringLiteral("LATE"));
    // Asking for LATE again under session 3 went to the server, so the answer started under
    // session 2 was not stored: four calls in all.
    QCOMPARE(f.transport.calls.size(), 4);
  }

  // A look-up whose answer comes after the repository has gone (the registry torn down while the
  // call runs) hands its entries back and touches nothing of the repository.
  void anAnswerAfterTheRepositoryHasGone() {
    ScriptedTransport transport;
    ApiClient api{transport};
    // Counts reads of the session function; the shared_ptr keeps the counter alive after the
    // repository and its lambda are gone.
    auto sessionReads = std::make_shared<int>(0);
    auto repository = std::make_unique<DictRepositoryImpl>(
        std::make_unique<DictRemoteDataSource>(api.dictEntryLookup()), [sessionReads] {
          ++*sessionReads;
          return quint64(1);
        });
    transport.delayMs = 20;
    transport.answers << QJsonValue(reply(kEntryA));
    auto late = repository->listByTypeCode(QStringLiteral("LATE"));
    // Destroyed while the look-up still waits for its delayed answer.
    repository.reset();
    const int readsBefore = *sessionReads;
    QCOMPARE(texts(awaitTask(std::move(late))), QStringList{"A=zh-CN:甲"});
    // No session read after destruction shows that the ending call did not reach back into the
    // repository.
    QCOMPARE(*sessionReads, readsBefore);
  }
};

QTEST_GUILESS_MAIN(TestDictRepository)
#include "tst_dict_repository.moc"
