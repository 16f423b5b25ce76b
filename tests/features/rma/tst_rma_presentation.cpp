#include <QtTest>

#include "core/repositories/warehouse_locations.h"
#include "core/themes/status_palette.h"
#include "fake_rma_repository.h"
#include "features/rma/presentation/rma_detail_form.h"
#include "features/rma/presentation/rma_rules.h"
#include "l10n/s.h"

using namespace std::chrono_literals;

namespace {

// Starts from sampleRma with the given status wire and overrides only id and number, so the list
// entries differ just in the fields the filter looks at.
RmaInfo rmaOf(const QString& number, const QString& statusWire, qint64 id) {
  RmaInfo rma = sampleRma(statusWire);
  rma.id = id;
  rma.rmaNumber = number;
  return rma;
}

// Reduces returns to their numbers in order, so one QCOMPARE against a QStringList checks both
// which returns pass and that their order is kept.
QStringList numbersOf(const QList<RmaInfo>& rmas) {
  QStringList numbers;
  for (const RmaInfo& rma : rmas) numbers << rma.rmaNumber;
  return numbers;
}

// One return per status, plus RMA-F6 with an empty wire standing for a return without status; the
// lower-case "rma-b2" lets the rows check that the text match ignores case.
const QList<RmaInfo> kList{rmaOf("RMA-A1", "RMA_APPROVED", 1), rmaOf("rma-b2", "RMA_RECEIVING", 2),
                           rmaOf("RMA-C3", "RMA_CLOSED", 3),   rmaOf("RMA-D4", "RMA_CANCELLED", 4),
                           rmaOf("RMA-E5", "RMA_DRAFT", 5),    rmaOf("RMA-F6", "", 6)};

}  // namespace

// The returns screens' rules and the detail page's form.
class TestRmaPresentation : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { S::load(QStringLiteral("en_US")); }

  // A status chip and the number text both filter; drafts, cancelled returns and returns
  // without status show only under All.
  void filter_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    // Empty status and empty text mean All, the only row where RMA-D4, RMA-E5 and RMA-F6 appear.
    QTest::newRow("all") << ""
                         << ""
                         << QStringList{"RMA-A1", "rma-b2", "RMA-C3", "RMA-D4", "RMA-E5", "RMA-F6"};
    QTest::newRow("approved") << "RMA_APPROVED"
                              << "" << QStringList{"RMA-A1"};
    QTest::newRow("receiving") << "RMA_RECEIVING"
                               << "" << QStringList{"rma-b2"};
    QTest::newRow("closed") << "RMA_CLOSED"
                            << "" << QStringList{"RMA-C3"};
    // Blanks around the text are dropped and case is ignored: "  B2 " becomes "B2", which matches
    // "rma-b2" alone.
    QTest::newRow("text any case, trimmed") << ""
                                            << "  B2 " << QStringList{"rma-b2"};
    // Status and text combine: RMA_CLOSED keeps only RMA-C3, which the text "b2" then rejects, so
    // nothing is shown.
    QTest::newRow("both") << "RMA_CLOSED"
                          << "b2" << QStringList{};
    QTest::newRow("nothing passes") << ""
                                    << "zzz" << QStringList{};
  }
  void filter() {
    QFETCH(QString, status);
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    QCOMPARE(numbersOf(rma_rules::filtered(kList, status, text)), shown);
  }

  // The table's pill is red for an unknown status or none, the card's grey; only approved and
  // receiving returns have an action.
  void statusLooks_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("card");
    QTest::addColumn<QString>("action");
    QTest::newRow("draft") << "RMA_DRAFT"
                           << "Draft" << int(StatusPalette::Grey) << int(StatusPalette::Grey) << "";
    QTest::newRow("approved") << "RMA_APPROVED"
                              << "Approved" << int(StatusPalette::Blue) << int(StatusPalette::Blue)
                              << "Receive";
    QTest::newRow("receiving") << "RMA_RECEIVING"
                               << "Receiving" << int(StatusPalette::Orange)
                               << int(StatusPalette::Orange) << "Continue";
    QTest::newRow("closed") << "RMA_CLOSED"
                            << "Closed" << int(StatusPalette::Green) << int(StatusPalette::Green)
                            << "";
    // Cancelled is the only known status whose colors differ: a red pill in the table, grey on the
    // card.
    QTest::newRow("cancelled") << "RMA_CANCELLED"
                               << "Cancelled" << int(StatusPalette::Red) << int(StatusPalette::Grey)
                               << "";
    // An unrecognised wire is shown as its own label, while a missing status is labelled "—".
    QTest::newRow("unknown") << "RMA_ON_HOLD"
                             << "RMA_ON_HOLD" << int(StatusPalette::Red) << int(StatusPalette::Grey)
                             << "";
    QTest::newRow("none") << ""
                          << "—" << int(StatusPalette::Red) << int(StatusPalette::Grey) << "";
  }
  void statusLooks() {
    QFETCH(QString, status);
    QFETCH(QString, label);
    QFETCH(int, table);
    QFETCH(int, card);
    QFETCH(QString, action);
    // An empty status cell stands for a missing status, which the rules receive as std::nullopt
    // rather than as an empty string.
    const std::optional<QString> wire =
        status.isEmpty() ? std::nullopt : std::optional<QString>(status);
    QCOMPARE(rma_rules::tableStatus(wire).label, label);
    QCOMPARE(int(rma_rules::tableStatus(wire).color), table);
    QCOMPARE(rma_rules::cardStatus(wire).label, label);
    QCOMPARE(int(rma_rules::cardStatus(wire).color), card);
    QCOMPARE(rma_rules::tableAction(wire), action);
    // The expected offers are computed from the row's status instead of stored in extra columns:
    // receive for approved and receiving, settle for receiving only.
    QCOMPARE(rma_rules::offersReceive(wire), status == "RMA_APPROVED" || status == "RMA_RECEIVING");
    QCOMPARE(rma_rules::offersSettle(wire), status == "RMA_RECEIVING");
  }

  // Partner and customer: the table shows both when there is a name, the card the name alone;
  // an empty name counts as none everywhere, so no separator dangles at the header's end.
  void partnerAndCustomer_data() {
    QTest::addColumn<bool>("hasName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("header");
    QTest::newRow("no name") << false << ""
                             << "P-1"
                             << "WH-SH · P-1"
                             << "WH-SH · P-1";
    // A present but empty name has to produce the same three strings as no name, so no trailing "
    // · " appears.
    QTest::newRow("empty name") << true << ""
                                << "P-1"
                                << "WH-SH · P-1"
                                << "WH-SH · P-1";
    // With a name, the card replaces the partner code with it, while the cell and the header
    // append it after the partner code.
    QTest::newRow("name") << true << "张伟"
                          << "P-1 · 张伟"
                          << "WH-SH · 张伟"
                          << "WH-SH · P-1 · 张伟";
  }
  void partnerAndCustomer() {
    QFETCH(bool, hasName);
    QFETCH(QString, name);
    QFETCH(QString, cell);
    QFETCH(QString, card);
    QFETCH(QString, header);
    RmaInfo rma = sampleRma();
    // When hasName is false the name is left as sampleRma set it; the "no name" row expects that
    // to be no customer name.
    if (hasName) rma.customerName = name;
    QCOMPARE(rma_rules::partnerCell(rma), cell);
    QCOMPARE(rma_rules::cardSubtitle(rma), card);
    QCOMPARE(rma_rules::headerSubtitle(rma), header);
  }

  // Restock targets: ids above 0, not deleted, of the return's warehouse (any without one).
  void restockTargets_data() {
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QList<qint64>>("offered");
    QTest::newRow("return's warehouse") << "WH-SH" << QList<qint64>{101, 103};
    QTest::newRow("no warehouse") << "" << QList<qint64>{101, 102, 103};
  }
  void restockTargets() {
    QFETCH(QString, warehouse);
    QFETCH(QList<qint64>, offered);
    // Ids 0 and -5 and the deleted 104 are never offered; 102 is in WH-SZ, so it passes only the
    // row without a warehouse. Input order is kept, giving 101, 103 or 101, 102, 103.
    const QList<RmaLocationInfo> all{{101, "A", "WH-SH", false}, {0, "no id", "WH-SH", false},
                                     {102, "B", "WH-SZ", false}, {104, "gone", "WH-SH", true},
                                     {103, "C", "WH-SH", false}, {-5, "bad", "WH-SH", false}};
    QList<qint64> ids;
    for (const RmaLocationInfo& l : warehouse_locations::offered(all, warehouse)) ids << l.id;
    QCOMPARE(ids, offered);
  }

  // Failed loads wait 2 s, then twice as long each time, never more than 30 s: a server that
  // keeps failing sees a bounded number of loads per minute.
  void retryDelays() {
    QList<qint64> delays;
    for (int n = 1; n <= 8; ++n) delays << rma_rules::retryDelay(n).count();
    // Doubling from 2000 ms would reach 32000 at attempt 5; the 30000 cap applies from there on.
    QCOMPARE(delays, (QList<qint64>{2000, 4000, 8000, 16000, 30000, 30000, 30000, 30000}));
    std::chrono::milliseconds elapsed{0};
    int loads = 0;
    // Trace: elapsed goes 2, 6, 14, 30, then 60 s after the fifth delay, where the loop stops with
    // loads at 5, inside the bound of 6.
    for (int n = 1; elapsed < 60s; ++n, ++loads) elapsed += rma_rules::retryDelay(n);
    QVERIFY2(loads <= 6, qPrintable(QString::number(loads)));
  }

  // Receive drafts: only whole numbers above 0 are sent, as typed (also beyond the remainder),
  // with the line's verdict, in line order.
  void receiveDrafts_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("sent");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // 0 and -2 are whole numbers but not above 0, so neither line is sent.
    QTest::newRow("zero and negative") << "0"
                                       << "-2"
                                       << "";
    // Neither "abc" nor "1.5" is a whole number, so both are dropped.
    QTest::newRow("not numbers") << "abc"
                                 << "1.5"
                                 << "";
    QTest::newRow("one line") << ""
                              << " 2 "
                              << "12x2F";
    QTest::newRow("over the remainder") << "99"
                                        << "1"
                                        << "11x99P,12x1F";
  }
  void receiveDrafts() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, sent);
    RmaDetailForm form;
    form.setReceiveQty(11, first);
    form.setReceiveQty(12, second);
    form.setQcFail(12, true);
    QStringList parts;
    // Each draft renders as line id, "x", quantity and P or F, joined by commas; no drafts give
    // the empty string the rejecting rows expect.
    for (const RmaReceiveLineDraft& d : form.receiveDrafts(sampleRma()))
      parts << QStringLiteral("%1x%2%3")
                   .arg(d.rmaLineId)
                   .arg(d.quantity)
                   .arg(d.qcStatus == RmaQcStatus::fail ? "F" : "P");
    QCOMPARE(parts.join(','), sent);
  }

  // Settle drafts: restock by default and needs a location still offered (101 and 103 are), which
  // stops the whole settlement even after valid lines; other dispositions send no location, also
  // one chosen earlier.
  void settleDrafts_data() {
    QTest::addColumn<QString>("firstQty");
    QTest::addColumn<int>("firstDisposition");
    QTest::addColumn<qint64>("firstTarget");
    QTest::addColumn<QString>("secondQty");
    QTest::addColumn<qint64>("secondTarget");
    QTest::addColumn<QString>("sent");
    using D = RmaDisposition;
    QTest::newRow("nothing typed") << "" << int(D::restock) << qint64(0) << "" << qint64(0) << "";
    QTest::newRow("restock with location")
        << "2" << int(D::restock) << qint64(101) << "" << qint64(0) << "11x2R101";
    QTest::newRow("second restock without location stops all")
        << "2" << int(D::scrap) << qint64(0) << "1" << qint64(0) << "location";
    // 102 is not among the offered ids, so it counts as no location and restock fails.
    QTest::newRow("a location no longer offered is none")
        << "2" << int(D::restock) << qint64(102) << "" << qint64(0) << "location";
    QTest::newRow("scrap drops the earlier location")
        << "1" << int(D::scrap) << qint64(101) << "3" << qint64(103) << "11x1S-,12x3R103";
  }
  void settleDrafts() {
    QFETCH(QString, firstQty);
    QFETCH(int, firstDisposition);
    QFETCH(qint64, firstTarget);
    QFETCH(QString, secondQty);
    QFETCH(qint64, secondTarget);
    QFETCH(QString, sent);
    RmaDetailForm form;
    form.setSettleQty(11, firstQty);
    form.setSettleQty(12, secondQty);
    // 0 in the table means no location chosen, so setTarget is skipped rather than called with 0.
    if (firstTarget) form.setTarget(11, firstTarget);
    if (secondTarget) form.setTarget(12, secondTarget);
    form.setDisposition(11, RmaDisposition(firstDisposition));
    // {101, 103} are the ids still offered; a chosen target outside this set is treated as none.
    const RmaDetailForm::SettleDrafts drafts = form.settleDrafts(sampleRma(), {101, 103});
    // The "location" marker stands for the locationRequired outcome, in which the draft list is
    // empty as well.
    if (sent == QLatin1String("location")) {
      QCOMPARE(drafts.problem, RmaDetailForm::SettleProblem::locationRequired);
      QVERIFY(drafts.lines.isEmpty());
      return;
    }
    QCOMPARE(drafts.problem, RmaDetailForm::SettleProblem::none);
    QStringList parts;
    for (const RmaSettleLineDraft& d : drafts.lines)
      parts << QStringLiteral("%1x%2%3%4")
                   .arg(d.rmaLineId)
                   .arg(d.quantity)
                   .arg(wire::toWire(rma_dto::toDto(d.disposition)).at(12))
                   .arg(d.targetLocationId ? QString::number(*d.targetLocationId) : "-");
    QCOMPARE(parts.join(','), sent);
  }

  // Switching back to restock brings the earlier location back; emptying the quantities keeps
  // verdicts, dispositions and locations.
  void formKeepsChoices() {
    RmaDetailForm form;
    form.setTarget(11, 101);
    form.setDisposition(11, RmaDisposition::scrap);
    // Returning to restock brings back the target set before the switch to scrap, so the form
    // keeps targets apart from dispositions.
    form.setDisposition(11, RmaDisposition::restock);
    QCOMPARE(form.target(11), std::optional<qint64>(101));
    form.setQcFail(12, true);
    form.setReceiveQty(12, "4");
    form.setSettleQty(11, "2");
    // clearQuantities empties only typed quantities; the QC flag, the target and the disposition
    // set above must survive it.
    form.clearQuantities();
    QCOMPARE(form.receiveQty(12), QString());
    QCOMPARE(form.settleQty(11), QString());
    QVERIFY(form.qcFail(12));
    QCOMPARE(form.target(11), std::optional<qint64>(101));
    QCOMPARE(form.disposition(12), RmaDisposition::restock);
  }
};

QTEST_MAIN(TestRmaPresentation)
#include "tst_rma_presentation.moc"
