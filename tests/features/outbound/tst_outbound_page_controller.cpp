#include <QSignalSpy>
#include <QtTest>

#include "features/outbound/domain/outbound_failure.h"
#include "features/outbound/domain/outbound_repository.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "l10n/s.h"

namespace {

OutboundPicking picking(qint64 id, const QString& state, QList<OutboundMove> moves = {}) {
  OutboundPicking p;
  p.id = id;
  p.pickingNumber = QStringLiteral("OUT-%1").arg(id);
  p.state = state;
  p.moves = std::move(moves);
  return p;
}

// Answers at once from its fields; records the numbers looked up.
class InstantRepository : public OutboundRepository {
 public:
  QList<OutboundPicking> recent;
  QMap<QString, OutboundPicking> pickings;
  QStringList lookedUp;

  QCoro::Task<OutboundPicking> getById(qint64) override { co_return OutboundPicking{}; }
  QCoro::Task<OutboundPicking> getByNumber(QString number) override {
    lookedUp << number;
    if (!pickings.contains(number)) throw OutboundNotFoundFailure();
    co_return pickings.value(number);
  }
  QCoro::Task<QList<OutboundPicking>> listOutbound(int) override { co_return recent; }
  QCoro::Task<QList<StockCartonInfo>> listCartons(qint64) override { co_return {}; }
  QCoro::Task<QList<PickingPhoto>> listPhotos(qint64) override { co_return {}; }
  QCoro::Task<PickingPhotoBytes> downloadPhoto(qint64) override { co_return {}; }
  QCoro::Task<qint64> uploadPhoto(QString) override { co_return 0; }
  QCoro::Task<void> bindPickingPhoto(qint64, qint64) override { co_return; }
  QCoro::Task<void> bindCartonPhoto(qint64, qint64) override { co_return; }
  QCoro::Task<void> confirm(qint64, bool) override { co_return; }
  QCoro::Task<void> pick(qint64, bool) override { co_return; }
  QCoro::Task<void> check(qint64, bool) override { co_return; }
  QCoro::Task<void> pack(qint64, std::optional<QList<PackCartonDraft>>,
                         std::optional<QList<PackConsumableDraft>>, bool) override {
    co_return;
  }
  QCoro::Task<void> validate(qint64, bool) override { co_return; }
  QCoro::Task<void> cancel(qint64, bool) override { co_return; }
};

QList<bool> tints(const OutboundMovesModel& moves) {
  QList<bool> out;
  for (const OutboundMoveRow& row : moves.rows()) out << row.tinted;
  return out;
}

struct Rig {
  InstantRepository repository;
  OutboundPageController controller{std::make_unique<OutboundCubit>(repository)};
  QSignalSpy messages{&controller, &OutboundPageController::messageRaised};

  Rig() {
    repository.recent = {picking(1, "DRAFT", {{"A", 2}}), picking(2, "DONE")};
    repository.pickings.insert("OUT-1", repository.recent[0]);
    repository.pickings.insert("OUT-3", picking(3, "PICKED", {{"B", 1}, {"A", 4}}));
  }
};

}  // namespace

class TestOutboundPageController : public QObject {
  Q_OBJECT

 private Q_SLOTS:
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

  void verifyTintSurvivesAnotherPicking() {
    Rig rig;
    rig.controller.start({{"number", "OUT-1"}});
    QTRY_VERIFY(rig.controller.hasWorking());
    rig.controller.verify(QStringLiteral(" A "));
    QCOMPARE(tints(*rig.controller.moves()), QList<bool>{true});
    QCOMPARE(rig.messages.last().at(0).toString(), S::of().outboundSkuMatched());

    rig.controller.setScanText(QStringLiteral("OUT-3"));
    rig.controller.submitScan();
    QTRY_COMPARE(rig.controller.workingNumber(), QStringLiteral("OUT-3"));
    QCOMPARE(tints(*rig.controller.moves()), (QList<bool>{false, true}));

    rig.controller.verify(QStringLiteral("Z"));
    QCOMPARE(tints(*rig.controller.moves()), (QList<bool>{false, false}));
    QCOMPARE(rig.messages.last().at(0).toString(), S::of().outboundSkuMissed());
  }

  void filterNarrowsTheTableOnly() {
    Rig rig;
    rig.controller.start({});
    QTRY_VERIFY(!rig.controller.loading());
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
