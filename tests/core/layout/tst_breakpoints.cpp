/*
 * Checks that the width thresholds and the wide and detail-wide tests give one answer from C++ and
 * from QML. initTestCase prepares the engine through app_entry, builds the QML reader once and
 * confirms that both thresholds match. widths then calls the reader's functions by name for each
 * row, so the QML side must exist before any row runs.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <limits>

#include "app/app_entry.h"
#include "core/layout/breakpoints.h"

namespace {
const QByteArray kReader = R"(
  import QtQml
  import Tarvolt
  QtObject {
    function wide(width) { return Breakpoints.isWide(width) }
    function detailWide(width) { return Breakpoints.isDetailWide(width) }
    readonly property real wideFrom: Breakpoints.wide
    readonly property real detailFrom: Breakpoints.detail
  })";
}  // namespace

// The two layout breakpoints, as C++ and QML read them: both must give the same answer at and
// around each one.
class TestBreakpoints : public QObject {
  Q_OBJECT

  QQmlEngine engine;
  // The reader is created in initTestCase and shared by every row. It is declared after engine, so
  // it is destroyed first.
  std::unique_ptr<QObject> qml;

 private Q_SLOTS:
  void initTestCase() {
    app_entry::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData(kReader, QUrl());
    qml.reset(component.create());
    QVERIFY2(qml, qPrintable(component.errorString()));
    QCOMPARE(qml->property("wideFrom").toReal(), Breakpoints::kWide);
    QCOMPARE(qml->property("detailFrom").toReal(), Breakpoints::kDetail);
  }

  void widths_data() {
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("detailWide");
    // Both thresholds are inclusive: 600 is wide and 599.5 is not, and 900 is detail-wide and
    // 899.5 is not. A NaN width is neither.
    QTest::newRow("599.5") << 599.5 << false << false;
    QTest::newRow("600") << 600.0 << true << false;
    QTest::newRow("899.5") << 899.5 << true << false;
    QTest::newRow("900") << 900.0 << true << true;
    QTest::newRow("not a number") << std::numeric_limits<qreal>::quiet_NaN() << false << false;
  }
  void widths() {
    QFETCH(qreal, width);
    QFETCH(bool, wide);
    QFETCH(bool, detailWide);
    QCOMPARE(Breakpoints::isWide(width), wide);
    QCOMPARE(Breakpoints::isDetailWide(width), detailWide);
    QVariant answer;
    // The QML functions take and return untyped values, so the width goes in, and the answer comes
    // back, as QVariant.
    QVERIFY(QMetaObject::invokeMethod(qml.get(), "wide", Q_RETURN_ARG(QVariant, answer),
                                      Q_ARG(QVariant, width)));
    QCOMPARE(answer.toBool(), wide);
    QVERIFY(QMetaObject::invokeMethod(qml.get(), "detailWide", Q_RETURN_ARG(QVariant, answer),
                                      Q_ARG(QVariant, width)));
    QCOMPARE(answer.toBool(), detailWide);
  }
};

QTEST_MAIN(TestBreakpoints)
#include "tst_breakpoints.moc"
