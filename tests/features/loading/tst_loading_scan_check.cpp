/*
 * Tests loadingScanRefusal, which decides whether a scanned picking may join a loading list. It
 * takes the picking, the ids already taken, the list's warehouse and the place of the scan, which
 * is creation or the add dialog. The rows fix the order of the checks: type, then packed state,
 * then duplicate and warehouse in an order that depends on the place. A missing warehouse is
 * refused only for the first picking during creation.
 */
#include <QtTest>

#include "features/loading/domain/loading_scan_check.h"

// Registers the types so the data table can hold them in columns.
Q_DECLARE_METATYPE(ScannedPicking)
Q_DECLARE_METATYPE(LoadingScanPlace)

namespace {

// The default id 7 matches the "seven" taken list, so rows using it are duplicates.
ScannedPicking picking(const char* type, const char* state, const char* warehouse, qint64 id = 7) {
  return {id, "OUT-7", type, state, warehouse, "CUST"};
}

}  // namespace

class TestLoadingScanCheck : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void refusals_data() {
    QTest::addColumn<ScannedPicking>("scanned");
    QTest::addColumn<QList<qint64>>("taken");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<LoadingScanPlace>("place");
    QTest::addColumn<QString>("refusal");
    const auto create = LoadingScanPlace::creation;
    const auto dialog = LoadingScanPlace::addDialog;
    const QList<qint64> none;
    const QList<qint64> seven{7};
    QTest::newRow("first accepted fixes nothing yet")
        << picking("OUTGOING", "PACKED", "WH1") << none << "" << create << "";
    QTest::newRow("incoming even when packed")
        << picking("INCOMING", "PACKED", "WH1") << none << "" << create << "notOutgoing";
    QTest::newRow("no type") << picking("", "", "WH1") << none << "" << dialog << "notOutgoing";
    QTest::newRow("checked") << picking("OUTGOING", "CHECKED", "WH1") << none << "" << create
                             << "notPacked";
    // This picking is both taken and from another warehouse; creation reports duplicate first,
    // while the next row shows the dialog reporting the warehouse first.
    QTest::newRow("creation: duplicate before mismatch")
        << picking("OUTGOING", "PACKED", "WH2") << seven << "WH1" << create << "duplicate";
    QTest::newRow("dialog: mismatch before duplicate")
        << picking("OUTGOING", "PACKED", "WH2") << seven << "WH1" << dialog << "warehouseMismatch";
    QTest::newRow("dialog: duplicate")
        << picking("OUTGOING", "PACKED", "WH1") << seven << "WH1" << dialog << "duplicate";
    QTest::newRow("creation: other warehouse")
        << picking("OUTGOING", "PACKED", "WH2") << none << "WH1" << create << "warehouseMismatch";
    // In the dialog, a list without a warehouse still mismatches a picking from WH2, while
    // creation accepts a first picking and takes its warehouse.
    QTest::newRow("dialog: list without warehouse")
        << picking("OUTGOING", "PACKED", "WH2") << none << "" << dialog << "warehouseMismatch";
    // Only a first scan at creation, with no warehouse fixed yet, needs the picking to bring one.
    QTest::newRow("creation: first without warehouse")
        << picking("OUTGOING", "PACKED", "") << none << "" << create << "needWarehouse";
    QTest::newRow("creation: later without warehouse")
        << picking("OUTGOING", "PACKED", "") << none << "WH1" << create << "";
    QTest::newRow("dialog: without warehouse")
        << picking("OUTGOING", "PACKED", "") << none << "" << dialog << "";
  }
  void refusals() {
    QFETCH(ScannedPicking, scanned);
    QFETCH(QList<qint64>, taken);
    QFETCH(QString, warehouse);
    QFETCH(LoadingScanPlace, place);
    // Indexed by the enum's int value, so the names must stay in the enum's order.
    static const QStringList names{"notOutgoing", "notPacked", "duplicate", "warehouseMismatch",
                                   "needWarehouse"};
    const auto refusal = loadingScanRefusal(scanned, taken, warehouse, place);
    // An empty string stands for an accepted scan.
    QTEST(refusal ? names[int(*refusal)] : QString(), "refusal");
  }
};

QTEST_GUILESS_MAIN(TestLoadingScanCheck)
#include "tst_loading_scan_check.moc"
