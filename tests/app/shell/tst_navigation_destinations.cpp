/*
 * Checks the navigation list model. For each kind it must give the expected locations, icons and
 * role names, and keep Qt's model rules under QAbstractItemModelTester. After a language switch it
 * must report only the label role as changed, in one dataChanged and with no reset. Its static
 * branch and footer entries are also checked against the route table, so that each location
 * resolves to the expected branch.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "app/shell/navigation_destinations.h"
#include "app_router/route_table.h"
#include "l10n/s.h"

using Kind = NavigationDestinations::Kind;

namespace {

// Reads one role from column 0 of every row, in row order, as strings; an empty model gives an
// empty list.
QStringList column(const QAbstractItemModel& model, int role) {
  QStringList out;
  for (int row = 0; row < model.rowCount(); ++row)
    out << model.data(model.index(row, 0), role).toString();
  return out;
}

}  // namespace

// The navigation entries of the rail, the bottom bar and the rail's footer as a list model.
class TestNavigationDestinations : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // init runs before each test function and each data row, so the later switch to en_US always
  // changes the labels and the signal counts mean something.
  void init() { S::load(QStringLiteral("zh_CN")); }

  void entriesOfEachKind_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("locations");
    QTest::addColumn<QStringList>("icons");
    QTest::addColumn<QStringList>("englishLabels");
    QTest::newRow("branches") << Kind::Branches << QStringList{"/", "/approval", "/wms"}
                              << QStringList{"dashboard", "approval", "warehouse"}
                              << QStringList{"Dashboard", "Approval", "WMS"};
    QTest::newRow("footer") << Kind::Footer << QStringList{"/notifications", "/profile"}
                            << QStringList{"notifications", "person"}
                            << QStringList{"Notifications", "Profile"};
  }
  // The model keeps Qt's model rules through a kind change and a language switch; the labels
  // change in place, the rows stay.
  void entriesOfEachKind() {
    QFETCH(Kind, kind);
    QFETCH(QStringList, locations);
    QFETCH(QStringList, icons);
    QFETCH(QStringList, englishLabels);
    NavigationDestinations model;
    // Attached before setKind, so the rows inserted or reset by the kind change are checked too.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setKind(kind);
    QCOMPARE(model.count(), locations.size());
    QCOMPARE(column(model, NavigationDestinations::LocationRole), locations);
    QCOMPARE(column(model, NavigationDestinations::IconNameRole), icons);
    const QHash<int, QByteArray> roles = model.roleNames();
    QCOMPARE(roles.value(NavigationDestinations::LabelRole), "label");
    QCOMPARE(roles.value(NavigationDestinations::IconNameRole), "iconName");
    QCOMPARE(roles.value(NavigationDestinations::LocationRole), "location");

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    S::load(QStringLiteral("en_US"));
    QCOMPARE(column(model, NavigationDestinations::LabelRole), englishLabels);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(changed.count(), 1);
    // Argument 2 of dataChanged is its roles list: only the label role may be named.
    QCOMPARE(changed.first().at(2).value<QList<int>>(),
             QList<int>{NavigationDestinations::LabelRole});
  }

  // Each branch destination leads to its own branch's root page, in branch order, and every
  // footer entry to a page of its own.
  void locationsComeFromTheRouteTable() {
    const auto& branches = NavigationDestinations::branches();
    QCOMPARE(branches.size(), RouteTable::kBranchCount);
    for (int branch = 0; branch < branches.size(); ++branch) {
      const auto match = RouteTable::instance().match(branches.at(branch).location);
      // A chain of one entry means the location matches a single route and not one nested under
      // another.
      QVERIFY(match && match->chain.size() == 1);
      QCOMPARE(RouteTable::instance().route(match->chain.first().route).branch, branch);
    }
    for (const NavigationDestination& entry : NavigationDestinations::footer()) {
      const auto match = RouteTable::instance().match(entry.location);
      QVERIFY2(match && match->chain.size() == 1, qPrintable(entry.location));
      // A footer page must belong to no branch, which the route table gives as -1.
      QCOMPARE(RouteTable::instance().route(match->chain.first().route).branch, -1);
    }
  }
};

QTEST_GUILESS_MAIN(TestNavigationDestinations)
#include "tst_navigation_destinations.moc"
