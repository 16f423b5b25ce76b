/*
 * Checks the ShellRules decisions through data-driven rows: the bottom bar appears only below a
 * width of 600 and on locations of at most two path segments, wideness starts at exactly 600, and
 * a location's first segment selects destination 0, 1 or 2, or none (-1).
 */
#include <QTest>

#include "app/shell/shell_rules.h"

// Which navigation the shells show for a window width and location, and which destination a
// standalone page highlights.
class TestShellRules : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void bottomBar_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("shellLocation");
    QTest::addColumn<bool>("shown");
    QTest::newRow("narrow, dashboard") << 599.0 << "/" << true;
    QTest::newRow("narrow, approvals") << 599.0 << "/approval" << true;
    QTest::newRow("narrow, warehouse") << 599.0 << "/wms" << true;
    QTest::newRow("narrow, two segments") << 599.0 << "/wms/asn" << true;
    // The slashes after "?" belong to the query, so this still counts as two segments, "wms" and
    // "outbound".
    QTest::newRow("narrow, query not counted") << 599.0 << "/wms/outbound?number=a/b/c" << true;
    // Empty segments between repeated slashes are not counted, leaving "wms" and "asn".
    QTest::newRow("narrow, doubled slashes") << 599.0 << "//wms//asn/" << true;
    QTest::newRow("narrow, detail") << 599.0 << "/wms/asn/detail/5" << false;
    QTest::newRow("narrow, new loading list") << 599.0 << "/wms/loading/new" << false;
    QTest::newRow("narrow, return detail") << 599.0 << "/wms/rma/detail" << false;
    // 600 is already wide, so even the root location hides the bar.
    QTest::newRow("wide, dashboard") << 600.0 << "/" << false;
    QTest::newRow("wide, two segments") << 600.0 << "/wms/asn" << false;
    QTest::newRow("wide, detail") << 1280.0 << "/wms/asn/detail/5" << false;
  }
  void bottomBar() {
    QFETCH(qreal, width);
    QFETCH(QString, shellLocation);
    QFETCH(bool, shown);
    QCOMPARE(ShellRules::showsBottomBar(width, shellLocation), shown);
  }

  void wideFrom600() {
    // A width just under 600 is still narrow.
    QVERIFY(!ShellRules::isWide(599.9));
    QVERIFY(ShellRules::isWide(600));
  }

  void selectedIndexFor_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("index");
    QTest::newRow("dashboard") << "/" << 0;
    QTest::newRow("approvals") << "/approval" << 1;
    QTest::newRow("approval detail") << "/approval/detail/7" << 1;
    QTest::newRow("warehouse") << "/wms" << 2;
    QTest::newRow("warehouse page") << "/wms/asn/detail/5" << 2;
    // Pages outside the three destinations, such as the profile and its sub-pages, highlight
    // nothing.
    QTest::newRow("profile") << "/profile" << -1;
    QTest::newRow("multi-factor") << "/profile/mfa" << -1;
    QTest::newRow("notifications") << "/notifications" << -1;
    QTest::newRow("empty") << "" << -1;
  }
  void selectedIndexFor() {
    QFETCH(QString, location);
    QFETCH(int, index);
    QCOMPARE(ShellRules::selectedIndexFor(location), index);
    // A selected destination leads back to a location that selects it.
    if (index >= 0)
      QCOMPARE(ShellRules::selectedIndexFor(ShellRules::destinationLocation(index)), index);
  }
};

QTEST_MAIN(TestShellRules)
#include "tst_shell_rules.moc"
