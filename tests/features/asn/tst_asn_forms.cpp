/*
 * Tests the pure form checks behind the notice sheets, with no network or screen. Data rows give
 * typed per-line input to checkReceipt and checkPutaway over a fixed notice, and the tests turn
 * the accepted drafts into a short string or a count to compare. waitingCounts adds queued work
 * that has not been sent yet, offeredLocations filters candidate locations, and declaration maps
 * the typed names. initTestCase must load the en_US strings before any expected message is built
 * with S::of().
 */
#include <QtTest>

#include "core/input/whole_number.h"
#include "core/repositories/warehouse_locations.h"
#include "features/asn/presentation/asn_forms.h"
#include "l10n/s.h"

namespace {

// The SKU is always "SKU-<id>", which receipt() checks on every draft. The defaults of nothing put
// away and QC passed make a received line eligible for putaway unless a test overrides them.
AsnLineInfo line(qint64 id, qint64 expected, qint64 received, qint64 putaway = 0,
                 std::optional<QString> qc = asn_qc::kPass) {
  AsnLineInfo l;
  l.id = id;
  l.skuCode = QStringLiteral("SKU-%1").arg(id);
  l.expectedQty = expected;
  l.receivedQty = received;
  l.putawayQty = putaway;
  l.qcStatus = std::move(qc);
  return l;
}

// Two lines still expecting goods (2 of 10 left, 5 of 5 left) and one fully received.
AsnInfo receivingNotice() {
  AsnInfo asn;
  asn.id = 7;
  asn.warehouseCode = QStringLiteral("WH-SH");
  asn.lines = {line(1, 10, 8), line(2, 10, 10), line(3, 5, 0)};
  return asn;
}

using ReceiveInputs = QHash<qint64, asn_forms::ReceiveInput>;

}  // namespace

// The hash alias is registered as a metatype so that QTest::addColumn can carry it as a column
// type in data rows.
Q_DECLARE_METATYPE(ReceiveInputs)

class TestAsnForms : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { S::load(QLocale(QStringLiteral("en_US"))); }

  // What the receive sheet sends, or the message that stops it (then nothing is sent).
  void receipt_data() {
    const S& s = S::of();
    QTest::addColumn<ReceiveInputs>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sent");
    // Each row gives the inputs, the expected message (empty when accepted) and the rendering of
    // what is sent. An accepted line renders as "id x quantity QC"; lot, expiry and serials are
    // added only when present, and lines are joined by "; ".
    QTest::newRow("blank and 0 pass the lines over")
        << ReceiveInputs{{1, {""}}, {3, {"0"}}} << s.asnNothingToReceive() << "";
    QTest::newRow("nothing typed") << ReceiveInputs{} << s.asnNothingToReceive() << "";
    QTest::newRow("-2 stops") << ReceiveInputs{{1, {"-2"}}} << s.asnQtyInvalid("SKU-1") << "";
    QTest::newRow("2.5 stops") << ReceiveInputs{{3, {"2.5"}}} << s.asnQtyInvalid("SKU-3") << "";
    QTest::newRow("abc stops") << ReceiveInputs{{1, {"abc"}}} << s.asnQtyInvalid("SKU-1") << "";
    // Surrounding spaces are trimmed, and " 3 " is taken as 3.
    QTest::newRow("padded") << ReceiveInputs{{3, {" 3 "}}} << ""
                            << "3x3 QC_PASS";
    QTest::newRow("leading zero is decimal") << ReceiveInputs{{3, {"05"}}} << ""
                                             << "3x5 QC_PASS";
    QTest::newRow("hexadecimal") << ReceiveInputs{{3, {"0x3"}}} << ""
                                 << "3x3 QC_PASS";
    QTest::newRow("010 over a remainder of 5")
        << ReceiveInputs{{3, {"010"}}} << s.asnOverReceive("SKU-3") << "";
    QTest::newRow("3 over a remainder of 2")
        << ReceiveInputs{{1, {"3"}}} << s.asnOverReceive("SKU-1") << "";
    // A number past input::kAmountLimit gets the amount-limit message, not the over-receive one.
    QTest::newRow("a barcode, past any remainder")
        << ReceiveInputs{{1, {"6901234567892"}}} << s.amountTooLarge(input::kAmountLimit) << "";
    // The input fields are positional: quantity, QC-fail flag, lot, expiry and serials. The lot is
    // trimmed, and the date gains a midnight time part.
    QTest::newRow("2 of 2, QC fail, lot and date")
        << ReceiveInputs{{1, {"2", true, " L1 ", "2025-03-31"}}} << ""
        << "1x2 QC_FAIL L1 2025-03-31T00:00:00.000";
    QTest::newRow("date without hyphens") << ReceiveInputs{{1, {"1", false, "", "20250331"}}} << ""
                                          << "1x1 QC_PASS  2025-03-31T00:00:00.000";
    QTest::newRow("slashed date") << ReceiveInputs{{1, {"1", false, "", "2025/03/31"}}}
                                  << s.asnExpiryInvalid() << "";
    QTest::newRow("day first") << ReceiveInputs{{1, {"1", false, "", "31-03-2025"}}}
                               << s.asnExpiryInvalid() << "";
    QTest::newRow("30 February") << ReceiveInputs{{1, {"1", false, "", "2025-02-30"}}}
                                 << s.asnExpiryInvalid() << "";
    // Serials split on commas, full-width semicolons, spaces and ideographic spaces. Their count
    // must match the quantity, so 3 serials for a quantity of 2 give asnSerialCountMismatch(3, 2).
    QTest::newRow("three serials for three")
        << ReceiveInputs{{3, {"3", false, "", "", "A,B；C"}}} << ""
        << "3x3 QC_PASS   A|B|C";
    QTest::newRow("three serials for two") << ReceiveInputs{{3, {"2", false, "", "", "A B\u3000C"}}}
                                           << s.asnSerialCountMismatch(3, 2) << "";
    QTest::newRow("repeated serial")
        << ReceiveInputs{{3, {"2", false, "", "", "SN1 SN1"}}} << s.asnSerialRepeated("SN1") << "";
    QTest::newRow("separators only count as none")
        << ReceiveInputs{{3, {"1", false, "", "", " ,;， "}}} << ""
        << "3x1 QC_PASS";
    // One failing line refuses the whole receipt, even when an earlier line was valid. A serial
    // repeated across lines is caught the same way.
    QTest::newRow("the second line failing sends nothing")
        << ReceiveInputs{{1, {"2"}}, {3, {"9"}}} << s.asnOverReceive("SKU-3") << "";
    QTest::newRow("a serial on two lines")
        << ReceiveInputs{{1, {"1", false, "", "", "SN7"}}, {3, {"2", false, "", "", "SN8 SN7"}}}
        << s.asnSerialRepeated("SN7") << "";
    QTest::newRow("a fully received line has no input")
        << ReceiveInputs{{2, {"abc"}}, {3, {"1"}}} << ""
        << "3x1 QC_PASS";
    // Drafts follow the notice's line order, not the order of the inputs.
    QTest::newRow("two lines in order") << ReceiveInputs{{3, {"1"}}, {1, {"1"}}} << ""
                                        << "1x1 QC_PASS; 3x1 QC_PASS";
  }
  void receipt() {
    QFETCH(ReceiveInputs, inputs);
    const auto check = asn_forms::checkReceipt(receivingNotice(), inputs);
    QTEST(check.message, "message");
    QStringList sent;
    for (const ReceiveLineDraft& d : check.lines) {
      QString text = QStringLiteral("%1x%2 %3").arg(d.asnLineId).arg(d.quantity).arg(d.qcStatus);
      // The lot slot is written whenever a lot, expiry or serials exist, even when it is empty.
      // That is why a missing lot leaves two spaces before the expiry, and three before serials
      // when neither lot nor expiry is given.
      if (!d.lotName->isEmpty() || d.expiry || !d.serialNos.isEmpty())
        text += QLatin1Char(' ') + d.lotName.value_or(QString());
      if (d.expiry) text += QLatin1Char(' ') + *d.expiry;
      if (!d.serialNos.isEmpty()) text += QStringLiteral("  ") + d.serialNos.join('|');
      QCOMPARE(d.skuCode, QStringLiteral("SKU-%1").arg(d.asnLineId));
      sent << text;
    }
    QTEST(sent.join(QStringLiteral("; ")), "sent");
    // A refused check must carry no drafts, so nothing is sent.
    if (!check.ok()) QVERIFY(check.lines.isEmpty());
  }

  // What waits in the offline queue counts as received and put away: a line whose remainder all
  // waits is not offered, and the rest is the most that may be sent.
  void waitingCounts() {
    const S& s = S::of();
    AsnWaiting waiting;
    waiting.received = {{1, 2}, {3, 3}};
    waiting.putaway = {{1, 5}};
    const AsnInfo asn = receivingNotice();
    QCOMPARE(asn_forms::receivableLines(asn, waiting).size(), 1);
    QCOMPARE(asn_forms::toReceive(asn.lines[2], waiting), 2);
    QCOMPARE(asn_forms::checkReceipt(asn, {{3, {"3"}}}, waiting).message,
             s.asnOverReceive("SKU-3"));
    QCOMPARE(asn_forms::checkReceipt(asn, {{3, {"2"}}}, waiting).lines.size(), 1);
    // 8 received, 0 put away, 5 of it waiting to be: 3 left.
    QCOMPARE(asn_forms::toPutaway(asn.lines[0], waiting), 3);
    // Quantity 4 exceeds the putaway remainder of 3 computed just above.
    QCOMPARE(asn_forms::checkPutaway(asn, {{1, {"4", 101}}}, {{101, "A"}}, waiting).message,
             s.asnOverPutaway());
  }

  // Only QC-passed lines with something left are offered; quantities, then the location, are
  // checked line by line in order.
  void putaway_data() {
    const S& s = S::of();
    QTest::addColumn<QString>("quantity1");
    QTest::addColumn<qint64>("location1");
    QTest::addColumn<QString>("quantity2");
    QTest::addColumn<qint64>("location2");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("sent");
    QTest::newRow("over the remainder")
        << "4" << qint64(101) << "" << qint64(0) << s.asnOverPutaway() << 0;
    QTest::newRow("3 with a location") << "3" << qint64(101) << "" << qint64(0) << "" << 1;
    QTest::newRow("3 without a location")
        << "3" << qint64(0) << "" << qint64(0) << s.asnLocationRequired() << 0;
    QTest::newRow("a location not offered")
        << "3" << qint64(301) << "" << qint64(0) << s.asnLocationRequired() << 0;
    QTest::newRow("location missing before the second line's excess")
        << "1" << qint64(0) << "99" << qint64(101) << s.asnLocationRequired() << 0;
    QTest::newRow("-1 stops") << "-1" << qint64(101) << "" << qint64(0) << s.asnQtyInvalid("SKU-1")
                              << 0;
    QTest::newRow("nothing") << "0" << qint64(0) << " " << qint64(0) << s.asnNothingToPutaway()
                             << 0;
    QTest::newRow("both") << "3" << qint64(101) << "1" << qint64(102) << "" << 2;
  }
  void putaway() {
    QFETCH(QString, quantity1);
    QFETCH(qint64, location1);
    QFETCH(QString, quantity2);
    QFETCH(qint64, location2);
    AsnInfo asn;
    asn.warehouseCode = QStringLiteral("WH-SH");
    asn.lines = {line(1, 10, 5, 2),
                 line(2, 10, 5, 5),
                 line(3, 10, 5, 0, asn_qc::kFail),
                 line(4, 10, 5, 0, asn_qc::kPending),
                 line(5, 10, 5, 0, std::nullopt),
                 line(6, 10, 4, 0)};
    QCOMPARE(asn_forms::putawayLines(asn).size(), 2);
    QCOMPARE(asn_forms::putawayLines(asn).at(1).id, 6);
    // Location 301 is not in this list, so choosing it counts as no location.
    const QList<LocationInfo> offered{{101, "A-01", "WH-SH"}, {102, "A-02", "WH-SH"}};
    const QHash<qint64, asn_forms::PutawayInput> inputs{{1, {quantity1, location1}},
                                                        {6, {quantity2, location2}}};
    const auto check = asn_forms::checkPutaway(asn, inputs, offered);
    QTEST(check.message, "message");
    QTEST(int(check.lines.size()), "sent");
    if (!check.lines.isEmpty()) QCOMPARE(check.lines.first(), (PutawayLineDraft{1, 3, 101}));
  }

  // Only real, live locations of the notice's warehouse are offered (any warehouse when the
  // notice names none); no locations at all leave a quantity without a location.
  void offeredLocations() {
    // For WH-SH only 101 survives: id 0 is dropped, 102 carries the true flag, and 201 belongs to
    // WH-BJ. An empty warehouse code keeps 101 and 201.
    const QList<LocationInfo> all{{0, "zero", "WH-SH"},
                                  {101, "A-01", "WH-SH"},
                                  {102, "gone", "WH-SH", true},
                                  {201, "B-01", "WH-BJ"}};
    QList<qint64> ids;
    for (const LocationInfo& l : warehouse_locations::offered(all, "WH-SH")) ids << l.id;
    QCOMPARE(ids, (QList<qint64>{101}));
    ids.clear();
    for (const LocationInfo& l : warehouse_locations::offered(all, "")) ids << l.id;
    QCOMPARE(ids, (QList<qint64>{101, 201}));
    AsnInfo asn;
    asn.lines = {line(1, 5, 5)};
    // With no locations offered, a valid location id still gives the location-required message.
    QCOMPARE(asn_forms::checkPutaway(asn, {{1, {"1", 101}}}, {}).message,
             S::of().asnLocationRequired());
  }

  // One declaration line per notice line, names trimmed; blanks become no name.
  void declaration() {
    AsnInfo asn;
    asn.lines = {line(1, 1, 0), line(2, 1, 0), line(3, 1, 0)};
    const auto lines = asn_forms::declareLines(asn, {{1, " 音箱 "}, {2, "   "}});
    QCOMPARE(lines, (QList<DeclareNameLine>{{1, "音箱"}, {2, ""}, {3, ""}}));
  }
};

// These checks need no windowing, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestAsnForms)
#include "tst_asn_forms.moc"
