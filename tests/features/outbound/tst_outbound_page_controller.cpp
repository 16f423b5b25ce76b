/*
 * Tests the outbound page controller without a window: each test builds a Rig, whose controller
 * drives an OutboundCubit over an in-memory repository, and a signal spy records every message the
 * controller raises. Every test calls start() first; lookups and loads finish asynchronously, so
 * results are awaited with QTRY or awaitTask. The repository's lookedUp list records which numbers
 * actually reached the repository.
 */
#include <QSignalSpy>
#include <QtTest>

#include "features/outbound/presentation/outbound_page_controller.h"
#include "instant_outbound_repository.h"
#include "l10n/s.h"
#include "support/session/await_task.h"

namespace {

// Row order is kept, so {false, true} means only the second move row matched the verified code.
QList<bool> tints(const OutboundMovesModel& moves) {
  QList<bool> out;
  for (const OutboundMoveRow& row : moves.rows()) out << row.tinted;
  return out;
}

// The repository is declared first, so it is constructed before the controller whose cubit is
// built from it and destroyed after it.
struct Rig {
  InstantOutboundRepository repository;
  OutboundPageController controller{std::make_unique<OutboundCubit>(repository)};
  QSignalSpy messages{&controller, &OutboundPageController::messageRaised};

  // OUT-2 is listed as recent but cannot be looked up; OUT-3 can be looked up but is not recent,
  // and its moves are B then A.
  Rig() {
    repository.recent = {outboundPicking(1, "DRAFT", {{"A", 2}}), outboundPicking(2, "DONE")};
    repository.pickings.insert("OUT-1", repository.recent[0]);
    repository.pickings.insert("OUT-3", outboundPicking(3, "PICKED", {{"B", 1}, {"A", 4}}));
  }
};

}  // namespace

class TestOutboundPageController : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // An empty number behaves like no number at all: nothing is looked up and the field stays empty,
  // because lookedUp.value(0) gives an empty string.
  void openingNumberFillsTheFieldAndLooksUp_data() {
    QTest::addColumn<QVariantMap>("query");
    QTest::addColumn<QStringList>("lookedUp");
    QTest::newRow("present") << QVariantMap{{"number", "OUT-1"}} << QStringList{"OUT-1"};
    QTest::newRow("absent") << QVariantMap{} << QStringList{};
    QTest::newRow("empty") << QVariantMap{{"number", ""}} << QStringList{};
  }
  void openingNumberFillsTheFieldAndLooksUp() {
    QFETCH(QVariantMap, query);
    QFETCH(QStringList, lookedUp);
    Rig rig;
    rig.controller.start(query);
    QTRY_VERIFY(!rig.controller.loading());
    QCOMPARE(rig.repository.lookedUp, lookedUp);
    QCOMPARE(rig.controller.scanText(), lookedUp.value(0));
    QCOMPARE(rig.controller.hasWorking(), !lookedUp.isEmpty());
    QCOMPARE(rig.controller.recent()->count(), 2);
  }

  void scanSubmitTrimsAndEmptiesTheField() {
    Rig rig;
    rig.controller.start({});
    // Only blanks: the field is emptied and nothing is looked up, so lookedUp later holds just
    // OUT-3.
    rig.controller.setScanText(QStringLiteral("   "));
    rig.controller.submitScan();
    QCOMPARE(rig.controller.scanText(), QString());
    rig.controller.setScanText(QStringLiteral(" OUT-3 "));
    rig.controller.submitScan();
    QCOMPARE(rig.controller.scanText(), QString());
    QTRY_COMPARE(rig.controller.workingNumber(), QStringLiteral("OUT-3"));
    QCOMPARE(rig.repository.lookedUp, QStringList{"OUT-3"});
  }

  void unknownNumberShowsTheNotFoundText() {
    Rig rig;
    rig.controller.start({});
    rig.controller.setScanText(QStringLiteral("NOPE"));
    rig.controller.submitScan();
    QTRY_COMPARE(rig.messages.size(), 1);
    QCOMPARE(rig.messages.at(0).at(0).toString(), S::of().outboundNotFound());
  }

  // A read after the queue that fails keeps the picking and tells nothing itself: the queue's
  // watch tells it for every page alike.
  void failedQuietReadKeepsThePicking() {
    Rig rig;
    rig.controller.start({{"number", "OUT-1"}});
    QTRY_VERIFY(rig.controller.hasWorking());
    rig.messages.clear();
    rig.repository.offline = true;
    // With the repository offline, the reread fails; processEvents flushes any queued message
    // before the count of zero is checked.
    QVERIFY(!awaitTask(rig.controller.rereadQuietly()));
    QCoreApplication::processEvents();
    QCOMPARE(rig.messages.size(), 0);
    QCOMPARE(rig.controller.workingNumber(), QStringLiteral("OUT-1"));
  }

  void verifyTintSurvivesAnotherPicking() {
    Rig rig;
    rig.controller.start({{"number", "OUT-1"}});
    QTRY_VERIFY(rig.controller.hasWorking());
    // The blanks are trimmed, so " A " matches OUT-1's single move A.
    rig.controller.verify(QStringLiteral(" A "));
    QCOMPARE(tints(*rig.controller.moves()), QList<bool>{true});
    QCOMPARE(rig.messages.last().at(0).toString(), S::of().outboundSkuMatched());

    rig.controller.setScanText(QStringLiteral("OUT-3"));
    rig.controller.submitScan();
    QTRY_COMPARE(rig.controller.workingNumber(), QStringLiteral("OUT-3"));
    // The tint follows the code, not the picking: in OUT-3 (B, A) only the A row is tinted.
    QCOMPARE(tints(*rig.controller.moves()), (QList<bool>{false, true}));

    // A code matching no move clears every tint.
    rig.controller.verify(QStringLiteral("Z"));
    QCOMPARE(tints(*rig.controller.moves()), (QList<bool>{false, false}));
    QCOMPARE(rig.messages.last().at(0).toString(), S::of().outboundSkuMissed());
  }

  // The chips in their order; a later route number is looked up like the first, an absent one
  // changes nothing.
  void chipsAndLaterRouteNumbers() {
    Rig rig;
    rig.controller.start({});
    QTRY_VERIFY(!rig.controller.loading());
    QStringList values;
    for (const QVariant& chip : rig.controller.filterChips())
      values << chip.toMap().value("value").toString();
    QCOMPARE(values, (QStringList{"", "DRAFT", "CONFIRMED", "PICKED", "DONE"}));
    QCOMPARE(rig.controller.filterChips().first().toMap().value("label").toString(),
             S::of().approvalFilterAll());

    rig.controller.lookUpQuery({{"number", "OUT-3"}});
    QTRY_COMPARE(rig.controller.workingNumber(), QStringLiteral("OUT-3"));
    QCOMPARE(rig.controller.scanText(), QStringLiteral("OUT-3"));
    // An empty query looks nothing up, so lookedUp still holds only OUT-3.
    rig.controller.lookUpQuery({});
    QCOMPARE(rig.repository.lookedUp, QStringList{"OUT-3"});
  }

  void filterNarrowsTheTableOnly() {
    Rig rig;
    rig.controller.start({});
    QTRY_VERIFY(!rig.controller.loading());
    // OUT-3 is not among the recent pickings, so PICKED leaves the table empty; DONE keeps OUT-2
    // only, and the empty filter shows both recent pickings.
    rig.controller.setFilter(QStringLiteral("PICKED"));
    QCOMPARE(rig.controller.tableRows()->count(), 0);
    QCOMPARE(rig.controller.recent()->count(), 2);
    rig.controller.setFilter(QStringLiteral("DONE"));
    QCOMPARE(rig.controller.tableRows()->count(), 1);
    rig.controller.setFilter(QString());
    QCOMPARE(rig.controller.tableRows()->count(), 2);
  }
};

QTEST_MAIN(TestOutboundPageController)
#include "tst_outbound_page_controller.moc"
