/*
 * Checks the pure rules behind an outbound picking card: which buttons show and enable for each
 * state and lock, how scanned and route numbers are trimmed, which message and next-step keys a
 * key or state yields, how the recent list is filtered, how a SKU scan tints a line, and that the
 * planned total saturates. The helpers build a minimal picking and render the ten button rules as
 * one string, so each data row states a whole card at a glance.
 */
#include <QtTest>

#include "features/outbound/presentation/outbound_card_rules.h"
#include "features/outbound/presentation/picking_state.h"
#include "support/saturating_rows.h"

using namespace outbound_card_rules;

namespace {

// Builds a picking with the fixed id 1 and a number taken from the state, e.g. state DRAFT gives
// OUT-DRAFT. Moves default to none, which the no-move and zero-total cases rely on.
OutboundPicking picking(const QString& state, QList<OutboundMove> moves = {}) {
  OutboundPicking p;
  p.id = 1;
  p.pickingNumber = QStringLiteral("OUT-") + state;
  p.state = state;
  p.moves = std::move(moves);
  return p;
}

// One letter per button in card order (confirm, validate, pick, check, pack, photo, carton
// photos, capture SN, view photos, cancel): E enabled, d shown but disabled, - hidden.
QString shape(const CardButtons& b) {
  QString out;
  for (const ButtonRule& r : {b.confirm, b.validate, b.pick, b.check, b.pack, b.photo,
                              b.cartonPhotos, b.captureSn, b.viewPhotos, b.cancel}) {
    // Hidden wins over enabled: a rule with shown false prints '-' whatever its enabled flag
    // holds.
    out += !r.shown ? QLatin1Char('-') : r.enabled ? QLatin1Char('E') : QLatin1Char('d');
  }
  return out;
}

}  // namespace

class TestOutboundCardRules : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void scanAndRouteNumbers() {
    // Leading and trailing whitespace, tabs included, is trimmed; an all-blank or null scan yields
    // no number at all rather than an empty one.
    QCOMPARE(scannedNumber(QStringLiteral("  OUT-1 \t")), std::optional<QString>("OUT-1"));
    QCOMPARE(scannedNumber(QStringLiteral("   ")), std::nullopt);
    QCOMPARE(scannedNumber(QString()), std::nullopt);
    // The route's number is used unchanged; absent or empty looks nothing up.
    QCOMPARE(openingNumber({{QStringLiteral("number"), QStringLiteral("OUT 7")}}),
             std::optional<QString>("OUT 7"));
    QCOMPARE(openingNumber({}), std::nullopt);
    QCOMPARE(openingNumber({{QStringLiteral("number"), QString()}}), std::nullopt);
  }

  void buttonsFollowTheState_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("expected");
    //                                             cvpkPhCSVx
    QTest::newRow("draft") << "DRAFT" << false << "EEdddE--EE";
    QTest::newRow("confirmed") << "CONFIRMED" << false << "dEEEEE--EE";
    QTest::newRow("picked") << "PICKED" << false << "dEdEEE-EEE";
    QTest::newRow("checked") << "CHECKED" << false << "dEddEEEEEE";
    QTest::newRow("packed") << "PACKED" << false << "dEddEEEEEE";
    // Finished states disable every action but keep view photos enabled; only DONE shows carton
    // photos, and CANCELLED hides it.
    QTest::newRow("done") << "DONE" << false << "ddddddE-Ed";
    QTest::newRow("cancelled") << "CANCELLED" << false << "dddddd--Ed";
    // An unrecognised state gets the open-picking shape with confirm, pick, check and pack
    // disabled, so validate, photo, view photos and cancel stay available.
    QTest::newRow("unknown state") << "ON_HOLD" << false << "dEdddE--EE";
    // Locking disables every shown button but never changes which ones are shown: each locked row
    // is its unlocked row with every E turned into d.
    QTest::newRow("draft locked") << "DRAFT" << true << "dddddd--dd";
    QTest::newRow("picked locked") << "PICKED" << true << "dddddd-ddd";
    QTest::newRow("done locked") << "DONE" << true << "ddddddd-dd";
  }
  void buttonsFollowTheState() {
    QFETCH(QString, state);
    QFETCH(bool, locked);
    QFETCH(QString, expected);
    QCOMPARE(shape(cardButtons(picking(state), locked)), expected);
  }

  void messageKeysMapToTheirTextOrTheUnknownOne_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Known keys pass through unchanged as their own text key; anything else, including the empty
    // key, maps to outboundUnknown.
    QTest::newRow("known failure") << "outboundNotFound"
                                   << "outboundNotFound";
    QTest::newRow("known success") << "outboundCancelled"
                                   << "outboundCancelled";
    QTest::newRow("photo failure") << "outboundPhotoFailed"
                                   << "outboundPhotoFailed";
    QTest::newRow("unknown") << "somethingElse"
                             << "outboundUnknown";
    QTest::newRow("empty") << ""
                           << "outboundUnknown";
  }
  void messageKeysMapToTheirTextOrTheUnknownOne() {
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(messageTextKey(key), expected);
  }

  void nextStepNamesTheFollowingAction_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("expected");
    QTest::newRow("draft") << "DRAFT"
                           << "outboundConfirm";
    QTest::newRow("confirmed") << "CONFIRMED"
                               << "outboundPick";
    QTest::newRow("picked") << "PICKED"
                            << "outboundCheck";
    QTest::newRow("checked") << "CHECKED"
                             << "outboundPack";
    QTest::newRow("packed") << "PACKED"
                            << "outboundValidate";
    QTest::newRow("done") << "DONE"
                          << "";
    QTest::newRow("cancelled") << "CANCELLED"
                               << "";
    QTest::newRow("unknown") << "ON_HOLD"
                             << "";
  }
  void nextStepNamesTheFollowingAction() {
    QFETCH(QString, state);
    QFETCH(QString, expected);
    // value_or turns an absent step into an empty string, so one column covers both terminal or
    // unknown states and real steps.
    QCOMPARE(nextStepKey(state).value_or(QString()), expected);
  }

  void filterKeepsOrderAndCanBeEmpty() {
    const QList<OutboundPicking> recent = {picking("DRAFT"), picking("DONE"), picking("DRAFT")};
    // No filter returns the list unchanged. A state filter keeps the matching pickings in their
    // original order, and a state that no picking has gives an empty list.
    QCOMPARE(filtered(recent, std::nullopt), recent);
    QCOMPARE(filtered(recent, QStringLiteral("DRAFT")), (QList{recent[0], recent[2]}));
    QVERIFY(filtered(recent, QStringLiteral("PICKED")).isEmpty());
  }

  void verifyTintsMatchesAndKeepsThemAcrossPickings() {
    // Moves are brace-built as product code and planned quantity, so SKU-1 appears in both
    // pickings with different quantities.
    const auto first = picking("CONFIRMED", {{"SKU-1", 2}, {"SKU-2", 5}});
    const auto second = picking("PICKED", {{"SKU-3", 1}, {"SKU-1", 4}});

    // The scan is trimmed before matching, so the padded SKU-2 hits and becomes the highlight that
    // the later calls pass back in.
    const VerifyOutcome hit = verifySku(first, QStringLiteral("  SKU-2 "), std::nullopt);
    QCOMPARE(hit, (VerifyOutcome{QStringLiteral("outboundSkuMatched"), QStringLiteral("SKU-2")}));
    // Blank scans change nothing.
    QCOMPARE(verifySku(first, QStringLiteral("   "), hit.highlighted),
             (VerifyOutcome{std::nullopt, QStringLiteral("SKU-2")}));
    // The code is matched exactly, and a miss clears the tint.
    QCOMPARE(verifySku(first, QStringLiteral("sku-1"), hit.highlighted),
             (VerifyOutcome{QStringLiteral("outboundSkuMissed"), std::nullopt}));
    // The highlight belongs to the page: scanning on another picking of the same code matches.
    QCOMPARE(verifySku(second, QStringLiteral("SKU-1"), hit.highlighted).highlighted,
             std::optional<QString>(QStringLiteral("SKU-1")));
    // A picking without moves matches nothing.
    QCOMPARE(verifySku(picking("DRAFT"), QStringLiteral("SKU-1"), QStringLiteral("SKU-1")),
             (VerifyOutcome{QStringLiteral("outboundSkuMissed"), std::nullopt}));
  }

  // The planned total of a picking's lines stays within the 64-bit range.
  void plannedTotalSaturates_data() { addSaturatingSumRows(); }
  // Each figure becomes one move of product A, and the picking's total must equal the row's sum
  // column from addSaturatingSumRows.
  void plannedTotalSaturates() {
    QFETCH(QList<qint64>, figures);
    QFETCH(qint64, sum);
    QList<OutboundMove> moves;
    for (qint64 quantity : figures) {
      OutboundMove move;
      move.productCode = QStringLiteral("A");
      move.plannedQuantity = quantity;
      moves.append(move);
    }
    QCOMPARE(plannedTotal(picking("DRAFT", moves)), sum);
  }

  void chipAndTotals() {
    QCOMPARE(picking_state::look(QStringLiteral("PACKED")).textKey,
             std::optional<QString>(QStringLiteral("outboundStatePacked")));
    QCOMPARE(picking_state::look(QStringLiteral("PACKED")).colour, StatusPalette::Purple);
    // An unrecognised state has no label key and falls back to grey.
    QCOMPARE(picking_state::look(QStringLiteral("ON_HOLD")).textKey, std::nullopt);
    QCOMPARE(picking_state::look(QStringLiteral("ON_HOLD")).colour, StatusPalette::Grey);
    // No moves sum to zero; quantities 2 and 5 give 7.
    QCOMPARE(plannedTotal(picking("DRAFT")), 0);
    QCOMPARE(plannedTotal(picking("DRAFT", {{"A", 2}, {"B", 5}})), 7);
  }
};

// Runs under a core application without widgets, which the rules under test do not need.
QTEST_GUILESS_MAIN(TestOutboundCardRules)
#include "tst_outbound_card_rules.moc"
