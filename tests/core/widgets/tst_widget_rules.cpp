/*
 * Checks the pure page-frame decisions in WidgetRules with Qt data-driven tests. Each `_data` slot
 * builds a table of named rows, and QtTest then runs the slot of the same name once per row. That
 * slot fetches the row's columns and compares each rule's result with the expected one. The rules
 * cover width thresholds, the back button and header kind, pull-to-refresh and the request for a
 * next page.
 */
#include <QtTest>
#include <limits>

#include "core/widgets/widget_rules.h"

// The thresholds and header rules of the page frames.
class TestWidgetRules : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The rows bracket both thresholds: 900 is wide and 899.5 is not; 600 still limits the page body
  // and 599.5 does not. NaN is expected to be neither, as any ordered comparison with NaN is
  // false. Infinity is expected to be both.
  void widthThresholds_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("limitedBody");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    QTest::newRow("900") << 900.0 << true << true;
    QTest::newRow("899.5") << 899.5 << false << true;
    QTest::newRow("600") << 600.0 << false << true;
    QTest::newRow("599.5") << 599.5 << false << false;
    QTest::newRow("0") << 0.0 << false << false;
    QTest::newRow("NaN") << nan << false << false;
    QTest::newRow("infinite") << std::numeric_limits<qreal>::infinity() << true << true;
  }
  // Both rules are checked on the same width, so each row also fixes which of the three bands that
  // width falls in.
  void widthThresholds() {
    QFETCH(qreal, width);
    QFETCH(bool, wide);
    QFETCH(bool, limitedBody);
    QCOMPARE(WidgetRules::isWide(width), wide);
    QCOMPARE(WidgetRules::limitsPageBody(width), limitedBody);
  }

  // The narrow app bar's back button and the wide header's kind, from what the page gives.
  void headerRules_data() {
    // A back label alone is enough for both the narrow back button and the wide detail header. A
    // back action alone shows the button but keeps the plain wide header.
    QTest::addColumn<bool>("backLabel");
    QTest::addColumn<bool>("backAction");
    QTest::addColumn<bool>("narrowBackButton");
    QTest::addColumn<bool>("wideDetailHeader");
    QTest::newRow("neither") << false << false << false << false;
    QTest::newRow("back action only") << false << true << true << false;
    QTest::newRow("back label only") << true << false << true << true;
    QTest::newRow("both") << true << true << true << true;
  }
  void headerRules() {
    QFETCH(bool, backLabel);
    QFETCH(bool, backAction);
    QFETCH(bool, narrowBackButton);
    QFETCH(bool, wideDetailHeader);
    QCOMPARE(WidgetRules::showsBackButton(backLabel, backAction), narrowBackButton);
    QCOMPARE(WidgetRules::usesDetailHeader(backLabel), wideDetailHeader);
  }

  // An overshoot of exactly kPullDistance refreshes and one point less does not. A refresh already
  // running blocks even a long pull of 200.
  void pullRefreshes_data() {
    QTest::addColumn<qreal>("overshoot");
    QTest::addColumn<bool>("refreshing");
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("far enough") << WidgetRules::kPullDistance << false << true;
    QTest::newRow("short") << WidgetRules::kPullDistance - 1 << false << false;
    QTest::newRow("already refreshing") << 200.0 << true << false;
  }
  void pullRefreshes() {
    QFETCH(qreal, overshoot);
    QFETCH(bool, refreshing);
    QFETCH(bool, refreshes);
    QCOMPARE(WidgetRules::pullRefreshes(overshoot, refreshing), refreshes);
  }

  // A scroll near the end asks for the next page; a list that fills its view and was not
  // scrolled (opened, reloaded, resized) asks nothing; one too short to scroll asks at once.
  void wantsNextPage_data() {
    QTest::addColumn<qreal>("extentBelow");
    QTest::addColumn<qreal>("scrolledFromTop");
    QTest::addColumn<bool>("asks");
    // The "at the distance" row expects false, so only a distance strictly below kNextPageDistance
    // asks. A list at or above its top with a positive extent below never asks. A zero or negative
    // extent at the top asks at once.
    const qreal near = WidgetRules::kNextPageDistance;
    QTest::newRow("scrolled, just inside") << near - 0.5 << 10.0 << true;
    QTest::newRow("scrolled, at the distance") << near << 10.0 << false;
    QTest::newRow("scrolled to the end") << 0.0 << 600.0 << true;
    QTest::newRow("at its top, end near") << 120.0 << 0.0 << false;
    QTest::newRow("pulled past its top") << 120.0 << -40.0 << false;
    QTest::newRow("exactly fills its view") << 0.0 << 0.0 << true;
    QTest::newRow("shorter than its view") << -200.0 << 0.0 << true;
  }
  void wantsNextPage() {
    QFETCH(qreal, extentBelow);
    QFETCH(qreal, scrolledFromTop);
    // QTEST compares the result with the row's "asks" column directly, so that column needs no
    // QFETCH.
    QTEST(WidgetRules::wantsNextPage(extentBelow, scrolledFromTop), "asks");
  }
};

// Supplies main, which runs every private slot as a test, each fed by its `_data` table.
QTEST_MAIN(TestWidgetRules)
#include "tst_widget_rules.moc"
