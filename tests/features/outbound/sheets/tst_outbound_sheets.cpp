/*
 * Tests the outbound sheets: the pure rules in pack_sheet_rules, the pack and check sheet models,
 * the serial capture model, and OutboundSheets opening those sheets for an OutboundPageController.
 * Rig builds a controller over InstantOutboundRepository and the fakes of sheet_fakes.h, with
 * PlayedSheets in place of the interface. Each sheet call records the sheet's name, title and
 * model, then runs `use` to play the user and returns its answer. kLines and kWeights give the
 * plan most tests share: A planned 2 at 500 g each, B planned 1 with no known weight. After a
 * sheet closes, tests read the actions and drafts that the repository recorded.
 */
#include <QSignalSpy>
#include <QtTest>

#include "core/input/serial_numbers.h"

#include "core/transport/http/api_exception.h"
#include "features/outbound/instant_outbound_repository.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/outbound/presentation/sheets/check_sheet_model.h"
#include "features/outbound/presentation/sheets/outbound_sheets.h"
#include "features/outbound/presentation/sheets/pack_sheet_model.h"
#include "features/outbound/presentation/sheets/serial_capture_model.h"
#include "features/outbound/sheets/sheet_fakes.h"
#include "l10n/s.h"
#include "support/session/await_task.h"
#include "support/widgets/fake_ui_steps.h"

namespace psr = pack_sheet_rules;

namespace {

// Line A: 2 pieces of 500 g; line B: 1 piece of unknown weight.
const QList<OutboundMove> kLines{{"A", 2}, {"B", 1}};
// B has no unit weight, so any carton holding B is never weighed.
const psr::UnitWeights kWeights{{"A", 500}, {"B", std::nullopt}};

// "box|weight|quantity of A|quantity of B" → a carton as typed.
QList<psr::CartonEntry> cartonsFrom(const QStringList& specs) {
  // Splits each spec on '|' into box, weight, A and B, and keeps the text as typed with no
  // trimming. For example "BOX-001|1300|2|0" gives box BOX-001, weight "1300", A "2" and B "0".
  // Every spec needs four fields.
  QList<psr::CartonEntry> cartons;
  for (const QString& spec : specs) {
    const QStringList f = spec.split(QLatin1Char('|'));
    cartons.append({f.at(0), f.at(1), {{"A", f.at(2)}, {"B", f.at(3)}}});
  }
  return cartons;
}

// Shows each sheet by handing its model to `use`, which plays the user and gives the answer.
class PlayedSheets : public FakeUiSteps {
 public:
  // When unset, every sheet answers an empty QVariant.
  std::function<QVariant(QObject*)> use;
  QCoro::Task<QVariant> sheet(QString name, QString title, QObject* model) override {
    sheets << Sheet{name, title, model};
    co_return use ? use(model) : QVariant();
  }
};

// An outbound page working on OUT-7 in `state` over fakes, the sheets, and the last message the
// page said.
struct Rig {
  // Stores picking 7 as OUT-7 with the given state and moves, offers three consumables of which
  // number 2 is disabled, and loads OUT-7 into the page before any test runs.
  explicit Rig(const QString& state = QStringLiteral("CONFIRMED"),
               QList<OutboundMove> moves = kLines) {
    repository.pickings.insert(QStringLiteral("OUT-7"), outboundPicking(7, state, moves));
    consumables.items = {sampleConsumable(1, QStringLiteral("箱1"), 40),
                         sampleConsumable(2, QStringLiteral("箱2"), 40, false),
                         sampleConsumable(3, QStringLiteral("箱3"), 40)};
    awaitTask(page.cubit().lookupByNumber(QStringLiteral("OUT-7")));
    // The page is the context object, so the connection ends with the page; only the last message
    // is kept in said.
    QObject::connect(&page, &StateHolder::messageRaised, &page,
                     [this](const QString& text) { said = text; });
  }

  // The parts point at this Rig's own fakes; unitWeight records each code it is asked for and
  // knows only A, at 500 g.
  OutboundPageParts parts() {
    OutboundPageParts p;
    p.steps = &steps;
    p.serials = &serials;
    p.consumables = &consumables;
    p.unitWeight = [this](QString code) -> QCoro::Task<std::optional<qint64>> {
      looked << code;
      co_return code == QLatin1String("A") ? std::optional<qint64>(500) : std::nullopt;
    };
    return p;
  }

  InstantOutboundRepository repository;
  FixedConsumables consumables;
  PlayedSheets steps;
  SerialRecorder serials;
  QStringList looked;
  QString said;
  // Declared after the fakes and looked, so parts() takes the addresses of members that already
  // exist.
  OutboundPageController page{std::make_unique<OutboundCubit>(repository), parts()};
  OutboundSheets sheets;
};

QStringList boxesOf(const OutboundPackSheetModel& model) {
  QStringList boxes;
  for (const psr::CartonEntry& entry : model.entries()) boxes << entry.boxNo;
  return boxes;
}

}  // namespace

class TestOutboundSheets : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Accepted forms: blanks around the number and a sign. Refused: nothing, a lone sign, letters,
  // decimals, hex, inner blanks, and values that do not fit in 64 bits.
  void wholeNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasValue");
    QTest::addColumn<qint64>("value");
    QTest::newRow("blanks around") << " 12 " << true << qint64(12);
    QTest::newRow("negative") << "-1" << true << qint64(-1);
    QTest::newRow("plus sign") << "+3" << true << qint64(3);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << qint64(0);
    QTest::newRow("letters") << "abc" << false << qint64(0);
    QTest::newRow("decimal") << "1.5" << false << qint64(0);
    QTest::newRow("hex") << "0x10" << false << qint64(0);
    QTest::newRow("inner blank") << "1 2" << false << qint64(0);
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << false << qint64(0);
  }
  void wholeNumbers() {
    QFETCH(QString, text);
    QFETCH(bool, hasValue);
    QFETCH(qint64, value);
    // A refused text gives no value at all, not 0.
    const std::optional<qint64> read = psr::wholeNumber(text);
    QCOMPARE(read.has_value(), hasValue);
    if (hasValue) QCOMPARE(*read, value);
  }

  void boxNumbers_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("box");
    // Counts are padded to three digits; 1000 widens to four digits and is not cut.
    QTest::newRow("1") << 1 << "BOX-001";
    QTest::newRow("2") << 2 << "BOX-002";
    QTest::newRow("10") << 10 << "BOX-010";
    QTest::newRow("1000") << 1000 << "BOX-1000";
  }
  void boxNumbers() {
    QFETCH(int, count);
    QFETCH(QString, box);
    QCOMPARE(psr::boxNumberFor(count), box);
  }

  // The expected value is the catalog key of the first problem found, or "" when all cartons pass.
  void validateAll_data() {
    QTest::addColumn<QStringList>("cartons");
    QTest::addColumn<QString>("problem");
    QTest::newRow("as opened") << QStringList{"BOX-001||2|1"} << "";
    QTest::newRow("box blank") << QStringList{"  ||2|1"} << "outboundBoxNoRequired";
    // Box numbers are compared after trimming, so " BOX-1 " collides with "BOX-1".
    QTest::newRow("duplicate after trimming")
        << QStringList{"BOX-1||1|1", " BOX-1 ||1|0"} << "outboundBoxNoDuplicate";
    // The comparison keeps letter case, so box-1 and BOX-1 are different boxes.
    QTest::newRow("letter case differs") << QStringList{"box-1||1|1", "BOX-1||1|0"} << "";
    QTest::newRow("empty second carton passes")
        << QStringList{"BOX-001||2|1", "BOX-002||0|0"} << "";
    QTest::newRow("negative quantity") << QStringList{"BOX-001||-1|1"} << "outboundPackQtyInvalid";
    // Cartons are checked one after another, so the first carton's bad quantity is reported before
    // the second carton's blank box.
    QTest::newRow("cartons checked in order")
        << QStringList{"BOX-001||-1|1", "||2|1"} << "outboundPackQtyInvalid";
    QTest::newRow("box before a later quantity")
        << QStringList{"||2|1", "BOX-002||-1|0"} << "outboundBoxNoRequired";
    // Letters count as a quantity of 0, so A totals 0 of a planned 2 and the sums differ.
    QTest::newRow("letters count as 0")
        << QStringList{"BOX-001||abc|1"} << "outboundQtySumMismatch";
    QTest::newRow("decimal counts as 0")
        << QStringList{"BOX-001||1.5|1"} << "outboundQtySumMismatch";
    QTest::newRow("over the plan") << QStringList{"BOX-001||3|1"} << "outboundQtySumMismatch";
    QTest::newRow("split over cartons") << QStringList{"BOX-001||1|1", "BOX-002||1|0"} << "";
    // BOX-001 holds 2 A at 500 g, an expected 1000 g. The tolerance accepts 700 to 1300, and the
    // next two rows show 699 and 1301 refused.
    QTest::newRow("1300 of 1000 g") << QStringList{"BOX-001|1300|2|0", "BOX-002||0|1"} << "";
    QTest::newRow("700 of 1000 g") << QStringList{"BOX-001| 700 |2|0", "BOX-002||0|1"} << "";
    QTest::newRow("1301 of 1000 g")
        << QStringList{"BOX-001|1301|2|0", "BOX-002||0|1"} << "outboundWeightMismatch";
    QTest::newRow("699 of 1000 g")
        << QStringList{"BOX-001|699|2|0", "BOX-002||0|1"} << "outboundWeightMismatch";
    // A weight of 0 or one that is not a number means the carton was not weighed, so no weight
    // check is made.
    QTest::newRow("weight 0 not weighed") << QStringList{"BOX-001|0|2|0", "BOX-002||0|1"} << "";
    QTest::newRow("weight not a number") << QStringList{"BOX-001|9kg|2|0", "BOX-002||0|1"} << "";
    // A carton holding B, whose unit weight is unknown, is never weighed, even at 99999 g.
    QTest::newRow("unknown unit weight never weighed") << QStringList{"BOX-001|99999|2|1"} << "";
    QTest::newRow("empty carton not weighed")
        << QStringList{"BOX-001||2|1", "BOX-002|5000|0|0"} << "";
    // B's total of 0 against a planned 1 is reported before the 5000 g weight, so totals are
    // checked first.
    QTest::newRow("totals before weight")
        << QStringList{"BOX-001|5000|2|0"} << "outboundQtySumMismatch";
    // A thirteen-digit number is refused as too large, whether it is given as a quantity or as a
    // weight.
    QTest::newRow("a barcode as a quantity")
        << QStringList{"BOX-001||6901234567892|1"} << "amountTooLarge";
    QTest::newRow("a barcode as a weight")
        << QStringList{"BOX-001|6901234567892|2|1"} << "amountTooLarge";
  }
  void validateAll() {
    QFETCH(QStringList, cartons);
    QFETCH(QString, problem);
    // value_or turns "no problem" into "", which the empty rows compare against.
    QCOMPARE(psr::validateAll(kLines, cartonsFrom(cartons), kWeights).value_or(QString()), problem);
  }

  // A weight is sent only when it is a positive whole number; 0, negatives and letters send none.
  void draftsSendOnlyRealWeightsAndPositiveLines_data() {
    QTest::addColumn<QString>("weight");
    QTest::addColumn<qint64>("sent");  // -1: no weight
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("zero") << "0" << qint64(-1);
    QTest::newRow("negative") << "-3" << qint64(-1);
    QTest::newRow("letters") << "abc" << qint64(-1);
    QTest::newRow("one gram") << "1" << qint64(1);
    QTest::newRow("trimmed") << " 250 " << qint64(250);
  }
  void draftsSendOnlyRealWeightsAndPositiveLines() {
    QFETCH(QString, weight);
    QFETCH(qint64, sent);
    // The first carton has a padded box and the weight under test, the second a B quantity that is
    // not a number, and the third no box number.
    const QList<PackCartonDraft> drafts = psr::cartonDrafts(
        kLines, cartonsFrom({" BOX-001 |" + weight + "|2|0", "BOX-002||0|x", "||0|1"}));
    QCOMPARE(drafts.size(), 2);  // the carton without a box number is left out
    // The box number is sent trimmed.
    QCOMPARE(drafts[0].boxNo, QStringLiteral("BOX-001"));
    QCOMPARE(drafts[0].grossWeightG.value_or(-1), sent);
    // B's quantity of 0 sends no line, so only A remains.
    QCOMPARE(drafts[0].lines.size(), 1);
    QCOMPARE(drafts[0].lines[0].productCode, QStringLiteral("A"));
    QCOMPARE(drafts[1].lines.size(), 0);  // all quantities 0: still sent, with no lines
  }

  // New box numbers come from the carton count. After BOX-002 is removed two cartons remain, and
  // adding one makes BOX-003 a second time.
  void removingTheSecondOfThreeThenAddingCollides() {
    OutboundPackSheetModel model(OutboundPicking{7, "OUT-7", "CONFIRMED", {}, kLines}, kWeights,
                                 {});
    QVERIFY(!model.canRemove());
    model.removeCarton(0);  // the last carton stays
    model.addCarton();
    model.addCarton();
    QCOMPARE(boxesOf(model), (QStringList{"BOX-001", "BOX-002", "BOX-003"}));
    model.removeCarton(1);
    model.addCarton();
    QCOMPARE(boxesOf(model), (QStringList{"BOX-001", "BOX-003", "BOX-003"}));
    QCOMPARE(model.validateAll().value_or(QString()), QStringLiteral("outboundBoxNoDuplicate"));
    QSignalSpy messages(&model, &OutboundPackSheetModel::messageRaised);
    // An invalid confirmation raises the problem's message in the catalog's text.
    QCOMPARE(model.confirm(), OutboundPackSheetModel::Outcome::Invalid);
    QCOMPARE(messages.value(0).value(0).toString(), S::of().outboundBoxNoDuplicate());
    // Renaming the third carton clears the duplicate, and confirmation succeeds.
    model.setBoxNo(2, QStringLiteral("BOX-004"));
    QCOMPARE(model.confirm(), OutboundPackSheetModel::Outcome::Ready);
    // The first carton starts with the planned quantities; added cartons start at 0.
    QCOMPARE(model.cartons()->data(model.cartons()->index(0), PackCartonsModel::QuantitiesRole),
             QVariant(QStringList{"2", "1"}));
    QCOMPARE(model.cartons()->data(model.cartons()->index(2), PackCartonsModel::QuantitiesRole),
             QVariant(QStringList{"0", "0"}));
  }

  void linesOfOneCodeShareTheirQuantity() {
    OutboundPackSheetModel model(
        OutboundPicking{7, "OUT-7", "CONFIRMED", {}, {{"A", 2}, {"B", 1}, {"A", 2}}}, kWeights, {});
    model.setQuantity(0, 2, QStringLiteral("1"));
    QCOMPARE(model.cartons()->data(model.cartons()->index(0), PackCartonsModel::QuantitiesRole),
             QVariant(QStringList{"1", "1", "1"}));
  }

  // The only line is 2 A, an expected 1000 g. 2000 g asks for confirmation without raising a
  // message, and 1100 g is within the tolerance.
  void weightOutOfToleranceAsksFirst() {
    OutboundPackSheetModel model(OutboundPicking{7, "OUT-7", "CONFIRMED", {}, {{"A", 2}}}, kWeights,
                                 {});
    QSignalSpy messages(&model, &OutboundPackSheetModel::messageRaised);
    model.setWeightText(0, QStringLiteral("2000"));
    QCOMPARE(model.confirm(), OutboundPackSheetModel::Outcome::AskWeight);
    QCOMPARE(messages.size(), 0);
    model.setWeightText(0, QStringLiteral("1100"));
    QCOMPARE(model.confirm(), OutboundPackSheetModel::Outcome::Ready);
  }

  // Only a CONFIRMED picking offers consumables, and the disabled number 2 is left out.
  void offeredConsumables_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<QList<qint64>>("offered");
    QTest::newRow("confirmed") << "CONFIRMED" << QList<qint64>{1, 3};
    QTest::newRow("packed") << "PACKED" << QList<qint64>{};
  }
  void offeredConsumables() {
    QFETCH(QString, state);
    QFETCH(QList<qint64>, offered);
    Rig rig(state);
    QList<qint64> ids;
    for (const ConsumableInfo& c :
         psr::offeredConsumables(outboundPicking(7, state), rig.consumables.items))
      ids << c.id;
    QCOMPARE(ids, offered);
    // The label shows the name, the code in full-width parentheses, and the stock of 40.
    QCOMPARE(psr::consumableLabel(rig.consumables.items[0]), QStringLiteral("箱1（C-1）· 库存 40"));
  }

  // The pack sheet through its opening: the weights looked up once per code, the consumables
  // listed, and what its confirmation sends.
  void packSheetSendsWhatWasConfirmed_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("consumablesListed");
    QTest::newRow("confirmed at once") << "CONFIRMED" << false << 1;
    QTest::newRow("two cartons and a consumable") << "CONFIRMED" << true << 1;
    QTest::newRow("packed already") << "PACKED" << false << 0;
  }
  // The plan is A, B, A, so A appears twice in it.
  void packSheetSendsWhatWasConfirmed() {
    QFETCH(QString, state);
    QFETCH(bool, edit);
    QFETCH(int, consumablesListed);
    Rig rig(state, {{"A", 2}, {"B", 1}, {"A", 2}});
    bool offered = false;
    // With edit, B moves to a new second carton whose weight of 0 means not weighed. Consumable 0
    // (id 1) gets " 3 " and consumable 1 gets "0", which is then left out.
    rig.steps.use = [&](QObject* object) {
      auto* model = qobject_cast<OutboundPackSheetModel*>(object);
      offered = model->hasConsumables();
      if (edit) {
        model->addCarton();
        model->setQuantity(0, 1, QStringLiteral("0"));
        model->setQuantity(1, 1, QStringLiteral("1"));
        model->setWeightText(1, QStringLiteral("0"));
        model->setConsumableQuantity(0, QStringLiteral(" 3 "));
        model->setConsumableQuantity(1, QStringLiteral("0"));
      }
      // Only a confirmation that is ready answers "confirm"; any other outcome answers like a
      // cancel.
      return model->confirm() == OutboundPackSheetModel::Outcome::Ready ? QVariant("confirm")
                                                                        : QVariant();
    };
    awaitTask(rig.sheets.pack(&rig.page));
    // A is looked up once although two lines carry it.
    QCOMPARE(rig.looked, (QStringList{"A", "B"}));
    // A PACKED picking neither lists consumables nor offers them.
    QCOMPARE(rig.consumables.listed, consumablesListed);
    QCOMPARE(offered, consumablesListed > 0);
    QCOMPARE(rig.steps.sheets.value(0).name, QStringLiteral("outbound.pack"));
    // The pack action may finish after the sheet returns, so this check retries.
    QTRY_COMPARE(rig.repository.actions, QStringList{"pack"});
    const QList<PackCartonDraft> cartons = rig.repository.packedCartons.value();
    QCOMPARE(cartons.size(), edit ? 2 : 1);
    QCOMPARE(cartons[0].boxNo, QStringLiteral("BOX-001"));
    QVERIFY(!cartons[0].grossWeightG);
    // Without edit, the two A lines are sent as one line of 2 beside B's line of 1.
    QCOMPARE(cartons[0].lines.size(), edit ? 1 : 2);
    QCOMPARE(cartons[0].lines[0].productCode, QStringLiteral("A"));
    QCOMPARE(cartons[0].lines[0].quantity, 2);
    if (edit) {
      QCOMPARE(cartons[1].boxNo, QStringLiteral("BOX-002"));
      QVERIFY(!cartons[1].grossWeightG);
      QCOMPARE(cartons[1].lines.size(), 1);
      QCOMPARE(cartons[1].lines[0].productCode, QStringLiteral("B"));
    } else {
      QCOMPARE(cartons[0].lines[1].productCode, QStringLiteral("B"));
      QCOMPARE(cartons[0].lines[1].quantity, 1);
    }
    const QList<PackConsumableDraft> used = rig.repository.packedConsumables.value();
    QCOMPARE(used.size(), edit ? 1 : 0);
    if (edit) {
      // The trimmed " 3 " is sent as 3 for consumable 1.
      QCOMPARE(used[0].consumableId, 1);
      QCOMPARE(used[0].quantity, 3);
    }
  }

  // Without its consumables the sheet would pack without issuing them: it stays closed and the
  // page's holder says why.
  void packSheetStaysClosedWhenConsumablesCannotBeRead() {
    // The failing list makes the sheet stay unshown, produces one message, and leaves the
    // repository untouched.
    Rig rig;
    rig.consumables.fails = true;
    bool opened = false;
    rig.steps.use = [&](QObject*) {
      opened = true;
      return QVariant();
    };
    QSignalSpy said(&rig.page, &StateHolder::messageRaised);
    awaitTask(rig.sheets.pack(&rig.page));
    QVERIFY(!opened);
    QCOMPARE(said.size(), 1);
    QCOMPARE(said[0][0].toString(), S::of().outboundConsumablesFailed());
    QCOMPARE(rig.repository.actions, QStringList{});
  }

  // The count text is scans over plan. Reaching or passing the plan counts as matched, and a plan
  // of 0 is matched at once.
  void checkCounts_data() {
    QTest::addColumn<qint64>("planned");
    QTest::addColumn<int>("scans");
    QTest::addColumn<QString>("countText");
    QTest::addColumn<bool>("matched");
    QTest::newRow("4 of 5") << qint64(5) << 4 << "4/5" << false;
    QTest::newRow("5 of 5") << qint64(5) << 5 << "5/5" << true;
    QTest::newRow("6 of 5") << qint64(5) << 6 << "6/5" << true;
    QTest::newRow("plan 0") << qint64(0) << 0 << "0/0" << true;
  }
  void checkCounts() {
    QFETCH(qint64, planned);
    QFETCH(int, scans);
    QFETCH(QString, countText);
    QFETCH(bool, matched);
    OutboundCheckSheetModel model(OutboundPicking{7, "OUT-7", "PICKED", {}, {{"SKU-1", planned}}});
    for (int i = 0; i < scans; ++i) {
      model.setScanText(QStringLiteral("SKU-1"));
      model.submitScan();
      // Each submitted scan clears the input.
      QCOMPARE(model.scanText(), QString());
    }
    const QModelIndex row = model.rows()->index(0);
    QCOMPARE(model.rows()->data(row, CheckRowsModel::CountTextRole).toString(), countText);
    QCOMPARE(model.rows()->data(row, CheckRowsModel::MatchedRole).toBool(), matched);
    QCOMPARE(model.allMatched(), matched);
  }

  // Codes must match exactly: no trimming and no case folding.
  void checkWrongCodes_data() {
    QTest::addColumn<QString>("scanned");
    QTest::newRow("trailing space") << "SKU-1 ";
    QTest::newRow("letter case") << "sku-1";
    QTest::newRow("other code") << "SKU-9";
  }
  void checkWrongCodes() {
    QFETCH(QString, scanned);
    OutboundCheckSheetModel model(OutboundPicking{7, "OUT-7", "PICKED", {}, {{"SKU-1", 1}}});
    QSignalSpy messages(&model, &OutboundCheckSheetModel::messageRaised);
    // A wrong code is refused, leaves the count at 0, and the message names the text as scanned.
    QVERIFY(!model.countScan(scanned));
    QCOMPARE(model.countOf(QStringLiteral("SKU-1")), 0);
    QCOMPARE(messages.value(0).value(0).toString(), S::of().outboundCheckWrongSku(scanned));
  }

  // Cancelling keeps nothing: the next opening counts from 0; confirming sends the check once.
  void checkSheetStartsAgainAndConfirms() {
    Rig rig(QStringLiteral("PICKED"));
    QList<qint64> countsAtOpening;
    // The first opening scans and then cancels, the second scans again and confirms; both must
    // start from 0.
    rig.steps.use = [&](QObject* object) {
      auto* model = qobject_cast<OutboundCheckSheetModel*>(object);
      countsAtOpening << model->countOf(QStringLiteral("A"));
      for (const char* code : {"A", "A", "B"}) model->countScan(QString::fromLatin1(code));
      return countsAtOpening.size() == 1 ? QVariant() : QVariant("confirm");
    };
    awaitTask(rig.sheets.check(&rig.page));
    QCOMPARE(rig.repository.actions, QStringList{});
    awaitTask(rig.sheets.check(&rig.page));
    QCOMPARE(countsAtOpening, (QList<qint64>{0, 0}));
    // The title carries the picking's number.
    QCOMPARE(rig.steps.sheets.value(1).title, S::of().outboundCheckSheetTitle("OUT-7"));
    QTRY_COMPARE(rig.repository.actions, QStringList{"check"});
  }

  // Serials are split on commas, semicolons including the full-width ones, line breaks and blanks.
  // Text made only of separators sends nothing and says nothing.
  void serialCapture_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("message");
    QTest::newRow("four sent") << "SN1, SN2；SN3\nSN4" << false << 1
                               << S::of().outboundCaptureSnSuccess(4);
    QTest::newRow("separators only") << " ,， " << false << 0 << "";
    QTest::newRow("refused") << "SN1 SN2" << true << 1
                             << S::of().outboundCaptureSnFailed("not in stock");
  }
  void serialCapture() {
    QFETCH(QString, text);
    QFETCH(bool, fails);
    QFETCH(int, calls);
    QFETCH(QString, message);
    Rig rig(QStringLiteral("PICKED"));
    SerialRecorder& serials = rig.serials;
    // A business refusal's text is passed into the failure message.
    if (fails)
      serials.failures << std::make_exception_ptr(
          ApiException(400, QStringLiteral("not in stock"), ApiExceptionCategory::business));
    OutboundSerialCaptureModel model;
    model.setController(&rig.page);
    QCOMPARE(model.title(), S::of().outboundCaptureSnTitle("OUT-7"));
    QSignalSpy captured(&model, &OutboundSerialCaptureModel::captured);
    model.setText(text);
    awaitTask(model.captureTask());
    QCOMPARE(serials.captures.size(), calls);
    // captured is emitted only after a capture that succeeded.
    QCOMPARE(captured.size(), calls == 1 && !fails ? 1 : 0);
    QCOMPARE(rig.said, message);
    QCOMPARE(model.text(), text);  // kept for another try after a failure
    QVERIFY(!model.busy());
  }

  // Each scan takes the next answer from rig.steps.values. Only non-empty codes are appended,
  // joined by one space, and every scan pushes /scan.
  void cameraScansAppendWithASpace() {
    Rig rig(QStringLiteral("PICKED"));
    OutboundSerialCaptureModel model;
    model.setController(&rig.page);
    rig.steps.values = {QStringLiteral("A"), QVariant(), QStringLiteral("B"), QString()};
    for (int i = 0; i < 4; ++i) awaitTask(model.scanTask());
    QCOMPARE(model.text(), QStringLiteral("A B"));
    QCOMPARE(rig.steps.pushes, QStringList(4, QStringLiteral("/scan")));
    QVERIFY(!model.scanning());
    // appendCode trims the existing text and adds the new code after a single space.
    QCOMPARE(input::appendCode(QStringLiteral("  SN1 \n"), QStringLiteral("SN2")),
             QStringLiteral("SN1 SN2"));
  }
};

QTEST_MAIN(TestOutboundSheets)
#include "tst_outbound_sheets.moc"
