/*
 * Tests DashboardRepositoryImpl through an ApiClient over a ReplyTransport. The transport records
 * each request's method, path and meta, then answers with one fixed JSON reply or throws a set
 * ApiException. Each test builds a Fixture, optionally loads one of the JSON tables as the reply,
 * runs one repository call with runNow, and checks the recorded path and the parsed result. The
 * failure tests set the transport's failure so every operation can be checked for how it maps an
 * ApiException category to a DashboardFailure kind. A reply of the wrong shape must escape without
 * being mapped.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <variant>

#include "api/app/service/v1/api_client.h"
#include "api/client_transport.h"
#include "core/transport/http/api_exception.h"
#include "features/dashboard/data/dashboard_repository_impl.h"
#include "features/dashboard/domain/dashboard_failure.h"
#include "support/api/recording_transport.h"
#include "support/saturating_rows.h"

// Lets the failure-mapping rows carry these enum values as QTest columns.
Q_DECLARE_METATYPE(ApiExceptionCategory)
Q_DECLARE_METATYPE(DashboardFailure::Kind)

namespace {

// Answers every call with `reply`, or throws `failure` when one is set.
class ReplyTransport : public ClientTransport {
 public:
  // Starts as an empty object, so a test that sets no answer sees a call parsed as if the server
  // sent nothing.
  QJsonValue reply = QJsonObject();
  // While set, every call throws a copy of it after recording the request.
  std::optional<ApiException> failure;
  QStringList paths;
  QList<TransportMeta> metas;

  QCoro::Task<QJsonValue> unary(QString path, QString method, std::optional<QByteArray> body,
                                TransportMeta meta) override {
    // Records texts such as "GET /app/v1/stock-quants:overview", with " +body" added only when a
    // body was passed, so tests see both the method and whether a body went out.
    paths << method + QLatin1Char(' ') + path + (body ? QStringLiteral(" +body") : QString());
    metas << meta;
    // The request is logged before throwing, so a failing call still shows in `paths` and `metas`.
    if (failure) throw *failure;
    co_return reply;
  }
};

// Members are built in order: the transport before the ApiClient that refers to it, and the client
// before the repository; tests use the implementation only through the DashboardRepository
// interface.
struct Fixture {
  ReplyTransport transport;
  ApiClient api{transport};
  DashboardRepositoryImpl impl{api};
  DashboardRepository& repository = impl;

  // A text that is not a JSON object parses to an empty object.
  void answer(const char* json) { transport.reply = QJsonDocument::fromJson(json).object(); }
};

// Replies of the tables (kept out of the test class, whose moc pass cannot read them).
const char* const kLocations = R"({"items":[
  {"id":"1","name":"A-01"}, {"name":"no id"}, {"id":"2"}, {"id":"3","name":""},
  {"id":"4","name":"B-01"}, {"id":"1","name":"A-01 new"}]})";
// Bucket 30 gets 5 as a number and "7" as text, summing to 12; the bucketless row adds its 4 to
// the 1 of bucket 180; the row without a quantity still yields bucket 60 with 0.
const char* const kAging = R"({"rows":[
  {"bucketDays":30,"quantity":5}, {"bucketDays":0,"quantity":"9007199254740993"},
  {"bucketDays":30,"quantity":"7"}, {"quantity":"4"}, {"bucketDays":45,"quantity":2},
  {"bucketDays":180,"quantity":1}, {"bucketDays":60}]})";
// Mixes numeric and text figures; among the low-stock items, one has only a quantity and one is
// empty, to show the defaults.
const char* const kOverview = R"({"warehouseCount":"2","skuCount":8,"totalQuantity":"1200",
  "movementCount":"9007199254740993","lowStockItems":[
  {"locationId":"5","productCode":"SKU-1","quantity":"3"}, {"quantity":4}, {}]})";
// Points are newest first and the last is empty, to show that order is kept and missing fields
// default.
const char* const kTrend = R"({"points":[{"date":"2026-12-02","count":"3"},
  {"date":"2026-12-01","count":0}, {}]})";

}  // namespace

// The dashboard repository over the stock-quant and location services.
class TestDashboardRepository : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The low-stock limit is sent as a query parameter only when one is given.
  void overviewQuery_data() {
    QTest::addColumn<std::optional<int>>("limit");
    QTest::addColumn<QString>("path");
    QTest::newRow("no limit") << std::optional<int>() << "GET /app/v1/stock-quants:overview";
    QTest::newRow("limit 100") << std::optional<int>(100)
                               << "GET /app/v1/stock-quants:overview?lowStockLimit=100";
  }
  void overviewQuery() {
    QFETCH(std::optional<int>, limit);
    QFETCH(QString, path);
    Fixture f;
    runNow(f.repository.fetchOverview(limit));
    QCOMPARE(f.transport.paths, QStringList{path});
    // The meta names the service and method apart from the HTTP path.
    QCOMPARE(f.transport.metas.first().service, QString("StockQuantService"));
    QCOMPARE(f.transport.metas.first().method, QString("GetOverview"));
  }

  // Figures as numbers or decimal texts; what the reply lacks is 0 or empty.
  void overviewFigures() {
    Fixture f;
    f.answer(kOverview);
    const InventoryOverviewInfo info = runNow(f.repository.fetchOverview());
    QCOMPARE(info.warehouseCount, 2);
    QCOMPARE(info.skuCount, 8);
    QCOMPARE(info.totalQuantity, 1200);
    // 2^53 + 1 sent as text must arrive exactly; a JSON double could not hold it.
    QCOMPARE(info.movementCount, Q_INT64_C(9007199254740993));
    // Items missing fields get location 0, an empty code and quantity 0, and even the empty item
    // is kept.
    QCOMPARE(info.lowStockItems, (QList<LowStockItem>{{5, "SKU-1", 3}, {0, "", 4}, {0, "", 0}}));

    f.answer("{}");
    // An empty reply equals a default-constructed info: all figures 0 and no items.
    QCOMPARE(runNow(f.repository.fetchOverview()), InventoryOverviewInfo{});
  }

  // One page of 500 and no other; items without an id or a name are skipped, a repeated id
  // takes the later name and keeps its place.
  void locationRules() {
    Fixture f;
    f.answer(kLocations);
    const LocationNames names = runNow(f.repository.locationNameMap());
    QCOMPARE(f.transport.paths, QStringList{"GET /app/v1/stock-locations?pageSize=500"});
    QCOMPARE(f.transport.metas.first().service, QString("LocationService"));
    using Entries = QList<std::pair<qint64, QString>>;
    // Of six items, the three without an id, without a name or with an empty name are dropped; id
    // 1 comes twice, so it keeps first place but takes "A-01 new".
    QCOMPARE(names.entries(), (Entries{{1, "A-01 new"}, {4, "B-01"}}));
  }

  // Quantities summed per bucket; a row without a bucket counts as 180, odd buckets stay.
  void agingSums() {
    Fixture f;
    f.answer(kAging);
    const StockAging aging = runNow(f.repository.stockAging());
    QCOMPARE(f.transport.paths, QStringList{"GET /app/v1/stock-quants:aging"});
    using Entries = QList<std::pair<int, qint64>>;
    QCOMPARE(aging.entries(),
             (Entries{{30, 12}, {0, Q_INT64_C(9007199254740993)}, {180, 5}, {45, 2}, {60, 0}}));
  }

  // A bucket's sum of server quantities stays within the 64-bit range.
  void agingSumSaturates_data() { addSaturatingSumRows(); }
  // Every row is in bucket 30 with its figure as decimal text, so only the summing varies; the
  // rows supply the figures and the expected sum.
  void agingSumSaturates() {
    QFETCH(QList<qint64>, figures);
    QFETCH(qint64, sum);
    QJsonArray rows;
    for (qint64 quantity : figures)
      rows.append(QJsonObject{{"bucketDays", 30}, {"quantity", QString::number(quantity)}});
    Fixture f;
    f.transport.reply = QJsonObject{{"rows", rows}};
    const StockAging aging = runNow(f.repository.stockAging());
    using Entries = QList<std::pair<int, qint64>>;
    QCOMPARE(aging.entries(), (Entries{{30, sum}}));
  }

  // Points keep the reply's order rather than being sorted by date, and an empty point becomes an
  // empty date with count 0.
  void trendInReplyOrder() {
    Fixture f;
    f.answer(kTrend);
    const QList<MovementPoint> points = runNow(f.repository.movementTrend());
    QCOMPARE(f.transport.paths, QStringList{"GET /app/v1/stock-quants:movement-trend"});
    QCOMPARE(points, (QList<MovementPoint>{{"2026-12-02", 3}, {"2026-12-01", 0}, {"", 0}}));
  }

  void failureMapping_data() {
    QTest::addColumn<ApiExceptionCategory>("category");
    QTest::addColumn<DashboardFailure::Kind>("kind");
    using K = DashboardFailure::Kind;
    QTest::newRow("auth") << ApiExceptionCategory::auth << K::unauthorized;
    QTest::newRow("business") << ApiExceptionCategory::business << K::invalidInput;
    QTest::newRow("network") << ApiExceptionCategory::network << K::network;
    // A server error maps to network, like a network error.
    QTest::newRow("server") << ApiExceptionCategory::server << K::network;
    QTest::newRow("unknown") << ApiExceptionCategory::unknown << K::unknown;
  }
  // Every operation maps a failed call the same way.
  void failureMapping() {
    QFETCH(ApiExceptionCategory, category);
    QFETCH(DashboardFailure::Kind, kind);
    Fixture f;
    // Status 500 is the same in every row; only the category decides the kind.
    f.transport.failure = ApiException(500, "no", category);
    // Runs one call and returns the kind of the DashboardFailure it throws; a call that succeeds
    // throws logic_error, which fails the test instead of comparing.
    auto kindOf = [](auto&& call) {
      try {
        runNow(std::move(call));
      } catch (const DashboardFailure& failure) {
        return failure.dashboardKind();
      }
      throw std::logic_error("no failure");
    };
    // The failure stays set, so each of the four operations fails in turn.
    QCOMPARE(kindOf(f.repository.fetchOverview()), kind);
    QCOMPARE(kindOf(f.repository.locationNameMap()), kind);
    QCOMPARE(kindOf(f.repository.stockAging()), kind);
    QCOMPARE(kindOf(f.repository.movementTrend()), kind);
  }

  // A reply of the wrong shape is the reader's error, not a dashboard failure.
  void malformedReplyPassesThrough() {
    Fixture f;
    // A text where skuCount needs a number makes the reader throw.
    f.answer(R"({"skuCount":"many"})");
    try {
      runNow(f.repository.fetchOverview());
      QFAIL("no error");
    } catch (const DashboardFailure&) {
      QFAIL("mapped to a dashboard failure");
    } catch (const std::exception&) {
    }
  }
};

QTEST_GUILESS_MAIN(TestDashboardRepository)
#include "tst_dashboard_repository.moc"
