#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

#include "api/app/service/v1/api_client.h"
#include "api/client_transport.h"
#include "core/product/product_name_resolver.h"
#include "core/widgets/product_label_watcher.h"
#include "support/async/held_answers.h"

namespace {

// A product service whose calls the test answers one by one, in any order.
class ProductServer : public ClientTransport {
 public:
  QCoro::Task<QJsonValue> unary(QString path, QString, std::optional<QByteArray>,
                                TransportMeta) override {
    const int call = int(codes.size());
    codes << QUrlQuery(QUrl(path).query())
                 .queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
    co_return co_await answers.answer(call);
  }
  // Answers a call with a product of that name, or with no product for an empty name.
  void answer(int call, const QString& name) {
    answers.settle(call, name.isEmpty() ? QJsonObject{{QStringLiteral("items"), QJsonArray{}}}
                                        : QJsonObject{{QStringLiteral("items"),
                                                       QJsonArray{QJsonObject{{"name", name}}}}});
  }

  QStringList codes;
  HeldAnswers<QJsonValue> answers;
};

struct Fixture {
  ProductServer server;
  ApiClient api{server};
  ProductNameResolver resolver{api};
};

}  // namespace

// What a product label shows while names arrive.
class TestProductLabelWatcher : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The label moves to a second code while the first code's look-up runs: only the second
  // code's name ever appears beside it, whichever answer comes first.
  void laterCodeWinsInEitherArrivalOrder_data() {
    QTest::addColumn<bool>("firstAnswersFirst");
    QTest::newRow("older answer first") << true;
    QTest::newRow("newer answer first") << false;
  }
  void laterCodeWinsInEitherArrivalOrder() {
    QFETCH(bool, firstAnswersFirst);
    Fixture f;
    ProductLabelWatcher label(&f.resolver);
    QStringList shown;
    connect(&label, &ProductLabelWatcher::textChanged, [&] { shown << label.text(); });

    label.setCode(QStringLiteral("P-1"));
    label.setCode(QStringLiteral("P-2"));
    QTRY_COMPARE(f.server.codes.size(), 2);
    if (firstAnswersFirst) {
      f.server.answer(0, QStringLiteral("Bolt"));
      f.server.answer(1, QStringLiteral("Nut"));
    } else {
      f.server.answer(1, QStringLiteral("Nut"));
      f.server.answer(0, QStringLiteral("Bolt"));
    }
    QTRY_COMPARE(label.text(), QStringLiteral("P-2 · Nut"));
    QTest::qWait(20);
    QCOMPARE(label.text(), QStringLiteral("P-2 · Nut"));
    for (const QString& text : shown) QVERIFY2(!text.contains("Bolt"), qPrintable(text));

    // Back to the first code: its name, now remembered, shows at once without a call.
    label.setCode(QStringLiteral("P-1"));
    QCOMPARE(label.text(), QStringLiteral("P-1 · Bolt"));
    QCOMPARE(f.server.codes.size(), 2);
  }

  // A name equal to the code shows the code once; a code the server does not know shows the
  // code alone, and a second label of that code does not ask again.
  void nameEqualToCodeAndUnknownCode() {
    Fixture f;
    ProductLabelWatcher same(&f.resolver);
    same.setCode(QStringLiteral("SKU-9"));
    QTRY_COMPARE(f.server.codes.size(), 1);
    f.server.answer(0, QStringLiteral("SKU-9"));
    QTRY_COMPARE(same.name(), QStringLiteral("SKU-9"));
    QCOMPARE(same.text(), QStringLiteral("SKU-9"));

    ProductLabelWatcher first(&f.resolver);
    first.setCode(QStringLiteral("NOPE"));
    QTRY_COMPARE(f.server.codes.size(), 2);
    f.server.answer(1, QString());
    QTRY_VERIFY(f.resolver.cacheOf(QStringLiteral("NOPE")).has_value());
    QCOMPARE(first.text(), QStringLiteral("NOPE"));

    ProductLabelWatcher second(&f.resolver);
    second.setCode(QStringLiteral("NOPE"));
    QTest::qWait(20);
    QCOMPARE(second.text(), QStringLiteral("NOPE"));
    QCOMPARE(f.server.codes.size(), 2);
  }

  // A label that goes while its look-up runs is not touched by the answer.
  void labelGoneBeforeAnswer() {
    Fixture f;
    auto label = std::make_unique<ProductLabelWatcher>(&f.resolver);
    label->setCode(QStringLiteral("P-7"));
    QTRY_COMPARE(f.server.codes.size(), 1);
    label.reset();
    f.server.answer(0, QStringLiteral("Washer"));
    QTRY_VERIFY(f.resolver.cacheOf(QStringLiteral("P-7")).has_value());
  }
};

QTEST_MAIN(TestProductLabelWatcher)
#include "tst_product_label_watcher.moc"
