/*
 * Tests the wave feature's presentation layer: the free helpers that turn a wave's status, members
 * and run result into labels, colours and enabled flags, and the page and detail controllers built
 * over a WaveCubit and a FakeWaveRepository. The helper tests are data-driven, each row read back
 * through QFETCH and checked with QTEST. The controller tests go through a real AppRouter built by
 * DetailRig, so routing, query parameters and the confirmation prompts recorded by FakeUiSteps are
 * exercised together. awaitTask waits for each cubit coroutine before anything is asserted.
 * English is loaded once for the whole run, and the member-state test puts it back after
 * switching.
 */
#include <QtTest>

#include "app_router/app_router.h"
#include "app_router/page_entry.h"
#include "features/wave/fake_wave_repository.h"
#include "features/wave/presentation/wave_detail_controller.h"
#include "features/wave/presentation/wave_page_controller.h"
#include "features/wave/presentation/wave_presentation.h"
#include "l10n/s.h"
#include "support/session/await_task.h"
#include "support/widgets/fake_ui_steps.h"

using namespace wave_presentation;

namespace {

// A router whose wave detail route makes its holder over `repo` as the application's binding
// does, and the detail controller of the page that `location` opens.
struct DetailRig {
  // Both the holder factory and the navigation callback capture `this`, so they reach this rig's
  // repo, ui and router. The binding is added before the router is built because the options only
  // point at `bindings`.
  explicit DetailRig(const QString& location) {
    bindings.add(QStringLiteral("waveDetail"),
                 PageBinding{QUrl(),
                             [this](PageEntry& entry) -> std::unique_ptr<StateHolder> {
                               // The navigation callback forwards to `router->go`, so a
                               // controller's navigation shows up in `router->location()`.
                               // `router` is assigned before the first `go`, so it is set by the
                               // time the factory runs.
                               return std::make_unique<WaveDetailController>(
                                   std::make_unique<WaveCubit>(repo), entry.id(), &ui,
                                   [this](const QString& to) { router->go(to); });
                             },
                             {},
                             {},
                             {}});
    AppRouter::Options options;
    options.hasLogin = [] { return true; };
    options.bindings = &bindings;
    router = std::make_unique<AppRouter>(options);
    router->go(location);
    // qobject_cast yields nullptr when the top holder is not a WaveDetailController, for instance
    // if the location matched no waveDetail route. `controller` then stays null.
    controller = qobject_cast<WaveDetailController*>(router->top()->holder());
  }
  FakeWaveRepository repo;
  FakeUiSteps ui;
  PageBindings bindings;
  // Declared after the members the factory hands out, so the router and what it built are
  // destroyed before repo, ui and bindings.
  std::unique_ptr<AppRouter> router;
  WaveDetailController* controller = nullptr;
};

}  // namespace

class TestWavePresentation : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() { S::load(QLocale(QStringLiteral("en_US"))); }

  // What the detail offers per status and while a run or cancel is in flight.
  void controls_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("runLabel");
    QTest::addColumn<bool>("run");
    QTest::addColumn<bool>("cancel");
    // An idle draft offers both run and cancel. Being busy turns both off.
    QTest::newRow("draft") << "WAVE_DRAFT" << false << "Run wave" << true << true;
    QTest::newRow("draft, busy") << "WAVE_DRAFT" << true << "Run wave" << false << false;
    QTest::newRow("running") << "WAVE_RUNNING" << false << "Retry run" << true << false;
    QTest::newRow("completed") << "WAVE_COMPLETED" << false << "Run wave" << false << false;
    QTest::newRow("cancelled") << "WAVE_CANCELLED" << false << "Run wave" << false << false;
    // A status the helpers do not know still allows a run, but never a cancel.
    QTest::newRow("unknown") << "WAVE_PAUSED" << false << "Run wave" << true << false;
  }
  void controls() {
    QFETCH(QString, status);
    QFETCH(bool, busy);
    // Every row uses two members, so only status and busy vary.
    const WaveInfo wave = makeWave(1, status, 2);
    QTEST(runLabel(status), "runLabel");
    QTEST(runEnabled(wave, busy), "run");
    QTEST(cancelEnabled(wave, busy), "cancel");
  }

  void listLooks_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("color");
    // With no members the action is to link pickings, whatever the status, even for a completed
    // wave.
    QTest::newRow("draft without members") << "WAVE_DRAFT" << 0 << "Link pickings"
                                           << "Draft" << QColor(0x9E9E9E);
    QTest::newRow("completed without members") << "WAVE_COMPLETED" << 0 << "Link pickings"
                                               << "Completed" << QColor(0x4CAF50);
    QTest::newRow("draft") << "WAVE_DRAFT" << 2 << "Run wave"
                           << "Draft" << QColor(0x9E9E9E);
    QTest::newRow("running") << "WAVE_RUNNING" << 2 << "Retry run"
                             << "Running" << QColor(0xFF9800);
    QTest::newRow("completed") << "WAVE_COMPLETED" << 2 << ""
                               << "Completed" << QColor(0x4CAF50);
    QTest::newRow("cancelled") << "WAVE_CANCELLED" << 2 << ""
                               << "Cancelled" << QColor(0xF44336);
    // An unknown status is shown by its raw code, in the same grey as a draft, and offers no
    // action.
    QTest::newRow("unknown") << "WAVE_PAUSED" << 2 << ""
                             << "WAVE_PAUSED" << QColor(0x9E9E9E);
  }
  void listLooks() {
    QFETCH(QString, status);
    QFETCH(int, members);
    const WaveInfo wave = makeWave(1, status, members);
    QTEST(actionLabel(wave), "action");
    QTEST(statusLabel(status), "label");
    QTEST(statusColor(status), "color");
  }

  // A member's state is told in the UI's language, in both, as the outbound page tells it; one not
  // known shows as it came.
  void memberStates_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("confirmed, en") << "en_US"
                                   << "CONFIRMED"
                                   << "Confirmed";
    QTest::newRow("done, en") << "en_US"
                              << "DONE"
                              << "Done";
    QTest::newRow("confirmed, zh") << "zh_CN"
                                   << "CONFIRMED"
                                   << "已确认";
    QTest::newRow("done, zh") << "zh_CN"
                              << "DONE"
                              << "已完成";
    QTest::newRow("draft, zh") << "zh_CN"
                               << "DRAFT"
                               << "草稿";
    QTest::newRow("cancelled, zh") << "zh_CN"
                                   << "CANCELLED"
                                   << "已取消";
    QTest::newRow("picked, zh") << "zh_CN"
                                << "PICKED"
                                << "已拣货";
    QTest::newRow("checked, zh") << "zh_CN"
                                 << "CHECKED"
                                 << "已复核";
    QTest::newRow("checked, en") << "en_US"
                                 << "CHECKED"
                                 << "Checked";
    QTest::newRow("packed, en") << "en_US"
                                << "PACKED"
                                << "Packed";
    QTest::newRow("unknown") << "zh_CN"
                             << "ON_HOLD"
                             << "ON_HOLD";
  }
  void memberStates() {
    QFETCH(QString, locale);
    QFETCH(QString, state);
    // en_US is restored before QTEST because a failing QTEST returns at once, and that would leave
    // zh_CN loaded for the tests that follow.
    S::load(QLocale(locale));
    const QString shown = memberStateText(state);
    S::load(QLocale(QStringLiteral("en_US")));
    QTEST(shown, "text");
  }

  void resultBox_data() {
    QTest::addColumn<int>("failed");
    QTest::addColumn<QColor>("color");
    QTest::newRow("no failure") << 0 << QColor(0x4CAF50);
    QTest::newRow("failures") << 2 << QColor(0xFF9800);
  }
  void resultBox() {
    QFETCH(int, failed);
    // Three succeeded, with the failed count from the row. Any failure above zero switches the
    // colour from green to orange.
    const WaveRunResult result{3, failed};
    QTEST(resultColor(result), "color");
    QCOMPARE(resultText(result), QStringLiteral("Run result: Succeeded 3 · Failed %1").arg(failed));
  }

  // The status filter applies in both layouts; the search (trimmed, lower-cased, on the number)
  // only to the wide rows. A chip sets its value, also when it is chosen already.
  void filters() {
    FakeWaveRepository repo;
    QList<WaveInfo> waves = {makeWave(1, "WAVE_DRAFT", 1), makeWave(2, "WAVE_RUNNING", 1),
                             makeWave(3, "WAVE_DRAFT", 1)};
    // Only wave 3 can match the search, and its mixed case checks that matching ignores case.
    waves[2].number = QStringLiteral("Wv-Morning");
    // The page's load reads page 1 of the fake repository.
    repo.pages[1] = waves;
    WavePageController page(std::make_unique<WaveCubit>(repo), {});
    awaitTask(page.cubit()->load());
    // Trimming and lower-casing give "wv-mor", which is a prefix of "wv-morning". The narrow list
    // ignores search, so it keeps all 3, while the wide list keeps only wave 3.
    page.setSearch(QStringLiteral("  WV-MOR "));
    QCOMPARE(page.query(), QStringLiteral("wv-mor"));
    QCOMPARE(page.narrowWaves()->count(), 3);
    QCOMPARE(page.wideWaves()->count(), 1);
    page.chooseFilter(QStringLiteral("WAVE_DRAFT"));
    // Choosing the same chip a second time keeps it chosen rather than clearing it.
    page.chooseFilter(QStringLiteral("WAVE_DRAFT"));
    QCOMPARE(page.statusFilter(), QStringLiteral("WAVE_DRAFT"));
    // The draft filter leaves waves 1 and 3 in the narrow list. The wide list needs both the
    // filter and the search to match, so only wave 3 remains.
    QCOMPARE(page.narrowWaves()->count(), 2);
    QCOMPARE(page.wideWaves()->count(), 1);
    page.chooseFilter(QStringLiteral("WAVE_COMPLETED"));
    QCOMPARE(page.narrowWaves()->count(), 0);
    page.setSearch(QString());
    page.chooseFilter(QString());
    QCOMPARE(page.wideWaves()->count(), 3);
  }

  // A detail path whose id is no number reads wave 0; a member's number goes to the outbound
  // page percent-encoded, and the page reads it back as typed.
  void memberOpensOutboundPage() {
    DetailRig rig(QStringLiteral("/wms/wave/detail/abc"));
    WaveInfo wave = makeWave(0, "WAVE_DRAFT");
    wave.members << WavePickingInfo{QStringLiteral("A/B 1"), {}, {}, {}, std::nullopt};
    // The wave is stored after the rig has opened the page, so the explicit refresh on the next
    // line is what brings the body to Ready.
    rig.repo.waves[0] = wave;
    awaitTask(rig.controller->cubit()->refreshDetail(0));
    // The first recorded repository call proves that the non-numeric id "abc" was read as 0.
    QCOMPARE(rig.repo.calls.first(), QStringLiteral("get 0"));
    QCOMPARE(rig.controller->body(), PagePhase::Ready);
    rig.controller->openMember(0);
    // "A/B 1" travels as "A%2FB%201": the slash becomes %2F and the space %20.
    QCOMPARE(rig.router->location(), QStringLiteral("/wms/outbound?number=A%2FB%201"));
    QCOMPARE(rig.router->top()->queryParameters().value("number").toString(),
             QStringLiteral("A/B 1"));
  }

  // Run and cancel are sent only when the user confirms.
  void confirmations_data() {
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("dismissed") << false << QStringList{};
    // When confirmed, each action is followed by a reload of the wave, which gives four calls in
    // order.
    QTest::newRow("confirmed") << true << QStringList{"run 5", "get 5", "cancel 5", "get 5"};
  }
  void confirmations() {
    QFETCH(bool, confirmed);
    DetailRig rig(QStringLiteral("/wms/wave/detail/5"));
    rig.repo.waves[5] = makeWave(5, "WAVE_DRAFT", 2);
    awaitTask(rig.controller->cubit()->refreshDetail(5));
    // Calls from opening and refreshing the page are cleared, so only what the two actions send is
    // compared.
    rig.repo.calls.clear();
    // runConfirmed and cancelConfirmed take one answer each, in that order.
    rig.ui.confirmAnswers = {confirmed, confirmed};
    awaitTask(rig.controller->runConfirmed());
    awaitTask(rig.controller->cancelConfirmed());
    QTEST(rig.repo.calls, "calls");
    // Both questions are asked even when the first is dismissed.
    QCOMPARE(rig.ui.questions.size(), 2);
    // Each question names the wave it acts on.
    QCOMPARE(rig.ui.questions[0].title, QStringLiteral("Run wave WV-5"));
    QCOMPARE(rig.ui.questions[1].title, QStringLiteral("Cancel wave WV-5"));
  }
};

QTEST_MAIN(TestWavePresentation)
#include "tst_wave_presentation.moc"
