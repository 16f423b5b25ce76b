/*
 * Tests how ProductNameResolver turns a product code into a ProductName. Each lookup runs against
 * a transport that holds every request until the test answers all of them at once or fails all of
 * them. Pending starts a resolve as a coroutine and records when it ends, so a test can tell a
 * call that finished at once (empty code or cache hit) from one still waiting on the transport.
 * Fixture builds the transport, the ApiClient over it and the resolver over that client. The cases
 * cover reading replies, caching, sharing one request among overlapping lookups, failures that are
 * never cached, and exact JSON escaping of the query parameter.
 */
#include <qcoro/qcorosignal.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/client_transport.h"
#include "core/product/product_name_resolver.h"
#include "core/transport/http/api_exception.h"

// Lets QTest data columns and QFETCH carry std::optional<ProductName>.
Q_DECLARE_METATYPE(std::optional<ProductName>)

namespace {

// A transport that holds every call until the test answers it, so calls can overlap.
class HeldTransport : public QObject, public ClientTransport {
  Q_OBJECT
 public:
  // Path, method and meta are recorded before the call suspends, so a test can inspect a request
  // that is still outstanding. The request body is ignored.
  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray>,
                                TransportMeta meta) override {
    paths << path;
    methods << method;
    metas << meta;
    // Every held call waits on the same released signal, so one answerAll or failAll resumes all
    // of them with the same outcome.
    co_await qCoro(this, &HeldTransport::released);
    // fail is read only after resuming, so the outcome is whatever the last answerAll or failAll
    // set.
    if (fail)
      throw ApiException(std::nullopt, QStringLiteral("no route"), ApiExceptionCategory::network);
    QJsonValue out = answer;
    co_return out;
  }
  // Answers every held call.
  void answerAll(QJsonValue value) {
    // Reset so that an earlier failAll does not turn this answer into an error.
    fail = false;
    answer = std::move(value);
    Q_EMIT released();
  }
  void failAll() {
    fail = true;
    Q_EMIT released();
  }
  // The "query" parameter of a recorded call, decoded.
  QString queryOf(int call) const {
    // call is a zero-based index into paths. The path is parsed only for its query part, and
    // FullyDecoded undoes percent-encoding so the text can be compared with queryFor's output.
    const QString path = paths.at(call);
    return QUrlQuery(QUrl(path).query())
        .queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
  }

  QStringList paths;
  QStringList methods;
  QList<TransportMeta> metas;
  QJsonValue answer;
  bool fail = false;

 Q_SIGNALS:
  void released();
};

// Members are built in declaration order: api takes the already built transport, and resolver
// takes the already built api.
struct Fixture {
  HeldTransport transport;
  ApiClient api{transport};
  ProductNameResolver resolver{api};
};

// Starts a resolve and keeps its outcome once it ends.
struct Pending {
  // The tests check done right after construction, so they rely on the coroutine running up to its
  // first suspension inside this constructor. The lambda writes through this, so a Pending must
  // stay at its address until the resolve ends.
  Pending(ProductNameResolver& r, const QString& code) {
    // wanted is taken by value so the code outlives the constructor's const reference while the
    // coroutine is suspended.
    auto run = [](ProductNameResolver& names, QString wanted, Pending* self) -> QCoro::Task<void> {
      self->result = co_await names.resolve(std::move(wanted));
      self->done = true;
    };
    task.emplace(run(r, code, this));
  }
  bool done = false;
  std::optional<ProductName> result;
  std::optional<QCoro::Task<void>> task;
};

// Wraps one item into {"items":[fields]}, the list reply shape the resolver reads.
QJsonObject product(const QJsonObject& fields) {
  return QJsonObject{{QStringLiteral("items"), QJsonArray{fields}}};
}

}  // namespace

class TestProductNameResolver : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // An empty code ends at once with no result and sends no request.
  void emptyCodeAsksNothing() {
    Fixture f;
    Pending p(f.resolver, QString());
    QVERIFY(p.done);
    QCOMPARE(p.result, std::nullopt);
    QVERIFY(f.transport.paths.isEmpty());
  }

  // reply is what the transport returns, result is what resolve yields, and cached is what cacheOf
  // holds afterwards. An empty cached value means the code is not remembered.
  void answers_data() {
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<std::optional<ProductName>>("result");
    QTest::addColumn<std::optional<ProductName>>("cached");

    const ProductName bolt{QStringLiteral("螺栓 M8"), 250};
    // weightGrams arrives here as the text "250" and is still expected to give 250. The next row
    // sends a plain number.
    QTest::newRow("a product with name and weight")
        << product({{"code", "P-1"}, {"name", "螺栓 M8"}, {"weightGrams", "250"}})
        << std::optional(bolt) << std::optional(bolt);
    QTest::newRow("a product without a name keeps its weight")
        << product({{"code", "P-1"}, {"weightGrams", 40}})
        << std::optional(ProductName{QString(), 40}) << std::optional(ProductName{QString(), 40});
    QTest::newRow("a product without a weight")
        << product({{"name", "Box"}}) << std::optional(ProductName{QStringLiteral("Box"), {}})
        << std::optional(ProductName{QStringLiteral("Box"), {}});
    // Only the first item counts, even though the second one carries the requested code.
    QTest::newRow("the first product is taken, whatever its code")
        << QJsonObject{{"items", QJsonArray{QJsonObject{{"code", "OTHER"}, {"name", "First"}},
                                            QJsonObject{{"code", "P-1"}, {"name", "Second"}}}}}
        << std::optional(ProductName{QStringLiteral("First"), {}})
        << std::optional(ProductName{QStringLiteral("First"), {}});
    // The absence of a product yields no result but is remembered as a default ProductName, so the
    // code is not asked for again.
    QTest::newRow("no items: none, remembered as unnamed")
        << QJsonObject{{"total", "0"}} << std::optional<ProductName>()
        << std::optional(ProductName{});
    QTest::newRow("empty items: none, remembered as unnamed")
        << QJsonObject{{"items", QJsonArray{}}} << std::optional<ProductName>()
        << std::optional(ProductName{});
    // An items value that is not an array is treated as a failure rather than as "no product", so
    // nothing is cached.
    QTest::newRow("an answer that does not read: failure, nothing remembered")
        << QJsonObject{{"items", "oops"}} << std::optional<ProductName>()
        << std::optional<ProductName>();
  }
  void answers() {
    QFETCH(QJsonObject, reply);
    QFETCH(std::optional<ProductName>, result);
    QFETCH(std::optional<ProductName>, cached);
    Fixture f;
    Pending first(f.resolver, QStringLiteral("P-1"));
    // Not done yet, because the transport still holds the request.
    QVERIFY(!first.done);
    QCOMPARE(f.resolver.cacheOf(QStringLiteral("P-1")), std::nullopt);
    f.transport.answerAll(reply);
    QTRY_VERIFY(first.done);
    QCOMPARE(first.result, result);
    QCOMPARE(f.resolver.cacheOf(QStringLiteral("P-1")), cached);

    // A remembered code is answered from the cache; an unremembered one is asked again.
    Pending again(f.resolver, QStringLiteral("P-1"));
    // For a remembered code the second resolve ends at once with no new request. Otherwise a
    // second request goes out, and it is answered so that no coroutine is left suspended when the
    // fixture is destroyed.
    if (cached) {
      QVERIFY(again.done);
      QCOMPARE(again.result, cached);
      QCOMPARE(f.transport.paths.size(), 1);
    } else {
      QVERIFY(!again.done);
      QCOMPARE(f.transport.paths.size(), 2);
      f.transport.answerAll(QJsonObject{});
      QTRY_VERIFY(again.done);
    }
  }

  // The three P-1 lookups share one request and P-2 gets its own, so there are two in total. The
  // single answerAll releases both requests, which is why P-2 also gets "Pallet".
  void overlappingCallsShareOneLookup() {
    Fixture f;
    Pending a(f.resolver, QStringLiteral("P-1"));
    Pending b(f.resolver, QStringLiteral("P-1"));
    Pending c(f.resolver, QStringLiteral("P-1"));
    Pending other(f.resolver, QStringLiteral("P-2"));
    QCOMPARE(f.transport.paths.size(), 2);  // one per code
    QCOMPARE(f.transport.methods.first(), QStringLiteral("GET"));
    QCOMPARE(f.transport.metas.first(),
             (TransportMeta{QStringLiteral("ProductService"), QStringLiteral("List")}));
    // page=1 and pageSize=1 ask the list endpoint for a single product.
    QVERIFY(f.transport.paths.at(0).startsWith(
        QStringLiteral("/app/v1/products?page=1&pageSize=1&query=")));
    f.transport.answerAll(product({{"name", "Pallet"}, {"weightGrams", 12000}}));
    const std::optional<ProductName> expected = ProductName{QStringLiteral("Pallet"), 12000};
    for (const Pending* p : {&a, &b, &c, &other}) {
      QTRY_VERIFY(p->done);
      QCOMPARE(p->result, expected);
    }
    QCOMPARE(f.transport.paths.size(), 2);
  }

  // The failure reaches both waiters as an empty result and caches nothing, so the retry sends a
  // second request.
  void failureIsSharedAndNotRemembered() {
    Fixture f;
    Pending a(f.resolver, QStringLiteral("P-1"));
    Pending b(f.resolver, QStringLiteral("P-1"));
    f.transport.failAll();
    QTRY_VERIFY(a.done && b.done);
    QCOMPARE(a.result, std::nullopt);
    QCOMPARE(b.result, std::nullopt);
    QCOMPARE(f.resolver.cacheOf(QStringLiteral("P-1")), std::nullopt);

    Pending retry(f.resolver, QStringLiteral("P-1"));
    QCOMPARE(f.transport.paths.size(), 2);
    f.transport.answerAll(product({{"name", "Back"}}));
    QTRY_VERIFY(retry.done);
    QCOMPARE(retry.result, std::optional(ProductName{QStringLiteral("Back"), {}}));
  }

  // Codes that would break a query built by plain text concatenation: quotes and backslashes, text
  // that imitates extra JSON keys, control characters, and characters with special meaning in
  // URLs.
  void queryTextIsExactJson_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("plain") << QStringLiteral("SKU-001");
    QTest::newRow("quote and backslash") << QStringLiteral("A\"B\\C");
    QTest::newRow("json lookalike") << QStringLiteral("\",\"code__icontains\":\"");
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") + QChar(1);
    QTest::newRow("non-ASCII, ampersand, plus and space") << QStringLiteral("仓 A&B+C D");
  }
  void queryTextIsExactJson() {
    QFETCH(QString, code);
    Fixture f;
    Pending p(f.resolver, code);
    QCOMPARE(f.transport.paths.size(), 1);
    const QString query = f.transport.queryOf(0);
    // The decoded query must equal queryFor(code) and parse as a JSON object holding exactly one
    // key, code, with the original text.
    QCOMPARE(query, ProductNameResolver::queryFor(code));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(query.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.object(), (QJsonObject{{QStringLiteral("code"), code}}));
    // A space may appear only if the code has one, so the query JSON carries no extra whitespace.
    QVERIFY(!query.contains(QLatin1Char(' ')) || code.contains(QLatin1Char(' ')));
    // Releases the held request before the fixture goes out of scope.
    f.transport.answerAll(QJsonObject{});
  }
};

// Runs the tests under a QCoreApplication, whose event loop is what QTRY_VERIFY spins while
// waiting for coroutines to resume.
QTEST_GUILESS_MAIN(TestProductNameResolver)
#include "tst_product_name_resolver.moc"
