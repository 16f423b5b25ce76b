/*
 * Tests the workbench page's pure rules: the recent-SKU list, figure and badge texts, the expiry
 * date shown, picking subtitles, lot tag keys and colours, the parsing of typed numbers and the
 * kind of each message key. initTestCase loads en_US strings, so the localized texts are compared
 * against strings that are loaded; pickingLabels swaps English placeholders for those loaded
 * strings before comparing.
 */
#include <QtTest>

#include "features/wms/presentation/wms_rules.h"
#include "l10n/s.h"

using OptionalNumber = std::optional<qint64>;
// Registering optional<qint64> as a metatype lets it be a QTest data column.
Q_DECLARE_METATYPE(OptionalNumber)

// The workbench page's decisions.
class TestWmsRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { S::load(QLocale(QStringLiteral("en_US"))); }

  void recentSkus_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("sku");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first") << QStringList{} << "A" << QStringList{"A"};
    // The list keeps at most five SKUs, newest first. A sixth SKU pushes out the oldest, and a
    // repeat moves to the front instead of being added twice.
    QTest::newRow("sixth drops the oldest")
        << QStringList{"E", "D", "C", "B", "A"} << "F" << QStringList{"F", "E", "D", "C", "B"};
    QTest::newRow("a repeat moves to the front")
        << QStringList{"E", "D", "C", "B", "A"} << "C" << QStringList{"C", "E", "D", "B", "A"};
  }
  void recentSkus() {
    QFETCH(QStringList, before);
    QFETCH(QString, sku);
    QTEST(wms_rules::recordRecent(before, sku), "after");
  }

  // A missing figure shows as a dash, while zero shows as "0". A badge is empty for zero or no
  // count. When the flag is true, a plus is added.
  void figuresAndBadges() {
    QCOMPARE(wms_rules::figureText(std::nullopt), QStringLiteral("—"));
    QCOMPARE(wms_rules::figureText(0), QStringLiteral("0"));
    QCOMPARE(wms_rules::badgeText(3, true), QStringLiteral("3+"));
    QCOMPARE(wms_rules::badgeText(3, false), QStringLiteral("3"));
    QCOMPARE(wms_rules::badgeText(0, true), QString());
    QCOMPARE(wms_rules::badgeText(std::nullopt, false), QString());
  }

  void expiry_data() {
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("shown");
    // A timestamp is cut to its date, and a plain date is shown as given.
    QTest::newRow("with time") << "2027-01-05T00:00:00Z"
                               << "2027-01-05";
    QTest::newRow("date only") << "2028-06-30"
                               << "2028-06-30";
  }
  void expiry() {
    QFETCH(QString, expiry);
    QTEST(wms_rules::expiryText(expiry).value_or("none"), "shown");
    QCOMPARE(wms_rules::expiryText(std::nullopt), std::nullopt);
  }

  void pickingLabels_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("subtitle");
    // OUTGOING and INVENTORY_ADJUSTMENT types add no label, and ON_HOLD adds no state. When both a
    // type label and a state label exist, they are joined with " · ".
    QTest::newRow("outgoing, picked") << "OUTGOING"
                                      << "PICKED"
                                      << "Picked";
    QTest::newRow("internal, done") << "INTERNAL"
                                    << "DONE"
                                    << "Internal · Done";
    QTest::newRow("incoming, packed") << "INCOMING"
                                      << "PACKED"
                                      << "Inbound · Packed";
    QTest::newRow("incoming only") << "INCOMING"
                                   << "ON_HOLD"
                                   << "Inbound";
    QTest::newRow("state only") << "INVENTORY_ADJUSTMENT"
                                << "CANCELLED"
                                << "Cancelled";
  }
  void pickingLabels() {
    QFETCH(QString, type);
    QFETCH(QString, state);
    QFETCH(QString, subtitle);
    const S& s = S::of();
    // The placeholders become the loaded strings, so the rows hold whatever the en_US texts are.
    subtitle.replace("Internal", s.pickingTypeInternal())
        .replace("Inbound", s.pickingTypeIncoming())
        .replace("Done", s.outboundStateDone())
        .replace("Packed", s.outboundStatePacked())
        .replace("Picked", s.outboundStatePicked())
        .replace("Cancelled", s.outboundStateCancelled());
    QCOMPARE(wms_rules::pickingSubtitle({"P-1", type, state}), subtitle);
  }

  void lotTags() {
    QCOMPARE(wms_rules::lotTagKey("LOT_EXPIRED"), QStringLiteral("lotExpired"));
    QCOMPARE(wms_rules::lotTagColor("LOT_EXPIRED"), StatusPalette::Red);
    QCOMPARE(wms_rules::lotTagKey("LOT_EXPIRING"), QStringLiteral("lotExpiring"));
    QCOMPARE(wms_rules::lotTagColor("LOT_EXPIRING"), StatusPalette::Orange);
    QCOMPARE(wms_rules::lotTagKey("LOT_NORMAL"), QStringLiteral("lotNormal"));
    // An unknown status is coloured green.
    QCOMPARE(wms_rules::lotTagColor("SOMETHING"), StatusPalette::Green);
  }

  // A difference accepts any non-zero integer, with a sign and surrounding spaces. A quantity
  // accepts only positive integers. Zero, "-0", decimals, letters and empty text are refused by
  // both.
  void typedNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalNumber>("difference");
    QTest::addColumn<OptionalNumber>("quantity");
    const OptionalNumber refused;
    QTest::newRow("plus sign") << "+3" << OptionalNumber(3) << OptionalNumber(3);
    QTest::newRow("spaces, minus") << " -3 " << OptionalNumber(-3) << refused;
    QTest::newRow("letters") << "3a" << refused << refused;
    QTest::newRow("empty") << "" << refused << refused;
    QTest::newRow("zero") << "0" << refused << refused;
    QTest::newRow("signed zero") << "-0" << refused << refused;
    QTest::newRow("decimal point") << "1.5" << refused << refused;
    QTest::newRow("negative") << "-1" << OptionalNumber(-1) << refused;
  }
  void typedNumbers() {
    QFETCH(QString, text);
    QTEST(wms_rules::stocktakeDifference(text), "difference");
    QTEST(wms_rules::transferQuantity(text), "quantity");
  }

  // Only the two success keys are Success and the queued-offline key is Info. Each of the other
  // keys listed here is Error.
  void messageKinds() {
    using K = StateHolder::MessageKind;
    QCOMPARE(wms_rules::messageKind("transferSuccess"), K::Success);
    QCOMPARE(wms_rules::messageKind("stocktakeSuccess"), K::Success);
    QCOMPARE(wms_rules::messageKind("wmsQueuedOffline"), K::Info);
    for (const char* key : {"transferFailed", "stocktakeFailed", "freezeFailed", "lookupFailed",
                            "negativeStock", "sameWarehouse", "stocktakeZeroDiff"})
      QCOMPARE(wms_rules::messageKind(QLatin1String(key)), K::Error);
  }
};

QTEST_GUILESS_MAIN(TestWmsRules)
#include "tst_wms_rules.moc"
