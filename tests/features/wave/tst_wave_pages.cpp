#include <QtTest>
#include <functional>

#include "core/navigation/return_refresh_notifier.h"
#include "core/outbox/outbox_service.h"
#include "features/outbound/data/outbound_repository_impl.h"
#include "features/wave/data/wave_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"
#include "support/app/stack_idle.h"
#include "support/session/await_task.h"

namespace {

const QString kWaves = QStringLiteral("waves");

// The application's window with the wave repository over the demo server (and an outbox of its
// own), and the return-refresh notifier.
struct WaveScreen : DemoAppWindow {
  explicit WaveScreen(int width, Brightness brightness = Brightness::Light,
                      const QString& locale = QStringLiteral("zh_CN"), int height = 720)
      : DemoAppWindow(width, height, brightness, locale, [this](DemoClient& c) {
          ServiceRegistry& r = c.registry();
          r.registerSingleton(std::make_unique<ReturnRefreshNotifier>());
          openOutbox(c);
          r.registerLazySingleton<WaveRepository>(
              [registry = &r] { return createWaveRepositoryImpl(*registry); });
          // A member's long press opens the outbound page.
          r.registerLazySingleton<OutboundRepository>(
              [registry = &r] { return createOutboundRepositoryImpl(*registry); });
        }) {}

  // Waits until no page shows its loading indicator, so that no answer is still on its way when
  // the screen goes.
  bool settled() { return DemoAppWindow::settled({"waveLoading", "waveDetailLoading"}); }
  // The first seeded wave with this number (1 to 45).
  QJsonObject wave(int n) {
    for (const QJsonValue& v : client.server().store().all(kWaves))
      if (v.toObject()
              .value("waveNumber")
              .toString()
              .endsWith(QStringLiteral("-%1").arg(n, 3, 10, QLatin1Char('0'))))
        return v.toObject();
    return {};
  }
  QString idOf(int n) { return wave(n).value("id").toString(); }
  // The list's card or table row of the wave with this number, when one is made.
  QQuickItem* listEntry(const QString& number) const {
    for (const char* name : {"waveNumber", "waveRowNumber"})
      for (QQuickItem* text : allPresent(QLatin1String(name)))
        if (text->property("text").toString() == number)
          for (QQuickItem* up = text->parentItem(); up; up = up->parentItem())
            if (up->property("statusLabel").isValid()) return up;
    return nullptr;
  }
  // What the list entry of the wave says waits for it; empty when nothing does.
  QString listWaiting(const QString& number) const {
    QQuickItem* entry = listEntry(number);
    QQuickItem* line = entry ? itemNamed(entry, QStringLiteral("waveListWaiting"), true) : nullptr;
    return line ? line->property("text").toString() : QString();
  }
  // Whether a page on its way out of a page stack (sliding away above the page beneath) lies over
  // the middle of `item`: a press there acts on nothing.
  bool underPageGoingOut(QQuickItem* item) const {
    const QPointF middle = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const std::function<bool(QQuickItem*)> over = [&](QQuickItem* i) {
      if (i->parentItem() && i->parentItem()->inherits("QQuickStackView") &&
          i->property("leaving").toBool() && i->isVisible() && i->opacity() > 0 &&
          i->contains(i->mapFromScene(middle)))
        return true;
      for (QQuickItem* child : i->childItems())
        if (over(child)) return true;
      return false;
    };
    return over(root());
  }
  // Answers the confirmation dialog.
  bool answer(bool confirm) {
    QQuickItem* button = nullptr;
    if (!QTest::qWaitFor(
            [&] {
              return (button = inView(confirm ? "confirmAccept" : "confirmCancel")) != nullptr;
            },
            kWaitMs))
      return false;
    return QMetaObject::invokeMethod(button, "clicked");
  }
};

}  // namespace

// The wave pages in the application's window against the demo server.
class TestWavePages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The list reads 20 waves, asks for the next page once its end comes near, and opens a wave.
  void listPagesAndOpens_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("first");
    QTest::newRow("narrow") << 420 << "waveCards"
                            << "waveNumber";
    QTest::newRow("wide") << 1280 << "waveRows"
                          << "waveRow0";
  }
  void listPagesAndOpens() {
    QFETCH(int, width);
    QFETCH(QString, list);
    QFETCH(QString, first);
    WaveScreen screen(width);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QQuickItem* view = nullptr;
    QTRY_VERIFY((view = screen.inView(list)));
    QCOMPARE(screen.calls("GET", "/app/v1/waves"), 1);
    QCOMPARE(view->property("count").toInt(), 20);
    QMetaObject::invokeMethod(view, "positionViewAtEnd");
    QTRY_COMPARE(view->property("count").toInt(), 40);
    QCOMPARE(screen.calls("GET", "/app/v1/waves"), 2);
    QMetaObject::invokeMethod(view, "positionViewAtBeginning");
    QQuickItem* row = nullptr;
    QTRY_VERIFY((row = screen.inView(first)));
    screen.click(row);
    QTRY_VERIFY(screen.app->router()->location().startsWith("/wms/wave/detail/"));
    const qint64 id = screen.app->router()->location().section('/', -1).toLongLong();
    QVERIFY(screen.client.server().store().find(kWaves, id));
    QTRY_VERIFY(screen.inView("waveDetailNumber"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A row's action button, clicked as a person clicks (held down for a moment) right after the
  // list opened, opens its wave on the first click.
  void actionActsOnTheFirstClick() {
    WaveScreen screen(1280);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QList<QQuickItem*> actions;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(actions = screen.allShown(QStringLiteral("waveRowAction"))).isEmpty(), 20000);
    clickItemAsPerson(actions.first());
    QTRY_VERIFY_WITH_TIMEOUT(
        screen.app->router()->location().startsWith(QStringLiteral("/wms/wave/detail/")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(screen.inView("waveDetailNumber"), 20000);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Back from a wave's detail by Esc, the next row's action clicked as soon as the worker sees
  // it (the detail sliding away no longer over it, while the list still slides back into place,
  // or at rest) opens its wave on the first click, round after round.
  void actionActsOnTheFirstClickAfterBack() {
    WaveScreen screen(1280);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    for (int nth = 0; nth < 6; ++nth) {
      QList<QQuickItem*> actions;
      QTRY_VERIFY((actions = screen.allShown(QStringLiteral("waveRowAction"))).size() > nth &&
                  !screen.underPageGoingOut(actions.at(nth)));
      clickItemAsPerson(actions.at(nth));
      QTRY_VERIFY(screen.app->router()->location().startsWith(QStringLiteral("/wms/wave/detail/")));
      QTRY_VERIFY(screen.inView("waveDetailNumber"));
      QTest::keyClick(screen.window, Qt::Key_Escape);
      QTRY_COMPARE(screen.app->router()->location(), QStringLiteral("/wms/wave"));
    }
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A double click on Back goes back one page: its second press comes while the list slides
  // back, onto the list's own Back, and is part of the same click.
  void doubleClickOnBackGoesBackOnce() {
    WaveScreen screen(420);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QQuickItem* card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((card = screen.inView("waveNumber")), 20000);
    screen.click(card);
    QTRY_VERIFY_WITH_TIMEOUT(screen.inView("waveDetailNumber"), 20000);
    QVERIFY(waitForStackIdle(screen.window));
    const QList<QQuickItem*> bars = screen.allShown(QStringLiteral("scaffoldAppBar"));
    QCOMPARE(bars.size(), 1);
    const QPointF back = bars.first()->mapToScene(QPointF(28, bars.first()->height() / 2));
    QTest::mouseDClick(screen.window, Qt::LeftButton, {}, back.toPoint());
    QTRY_COMPARE(screen.app->router()->location(), QStringLiteral("/wms/wave"));
    QVERIFY(waitForStackIdle(screen.window));
    QCOMPARE(screen.app->router()->location(), QStringLiteral("/wms/wave"));
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A first page that does not fill a tall window asks for the next one at once.
  void shortFirstPageAsksForMore() {
    WaveScreen screen(1280, Brightness::Light, QStringLiteral("zh_CN"), 1500);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QQuickItem* rows = nullptr;
    QTRY_VERIFY((rows = screen.inView("waveRows")));
    QTRY_COMPARE(rows->property("count").toInt(), 40);
    QCOMPARE(screen.calls("GET", "/app/v1/waves"), 2);
    QVERIFY(screen.settled());
  }

  // Running a draft whose last member fails: confirmed in a dialog, the result box shows both
  // counts in orange, the failed member its reason, and the wave offers a retry. Leaving the
  // detail reloads the list beneath.
  void runShowsResultAndListReloads() {
    WaveScreen screen(1280, Brightness::Light, QStringLiteral("en_US"));
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView("waveRows"));
    const QString id = screen.idOf(1);
    screen.app->router()->go("/wms/wave/detail/" + id);
    QQuickItem* run = nullptr;
    QTRY_VERIFY((run = screen.inView("waveRunWide")) && run->isEnabled());
    QCOMPARE(run->property("text").toString(), QString("Run wave"));
    // The page slides in above the list, and the stack takes no input until it has.
    QVERIFY(screen.idle());
    screen.click(run);
    QVERIFY(screen.answer(true));
    QQuickItem* box = nullptr;
    QTRY_VERIFY((box = screen.inView("waveResultBox")));
    QCOMPARE(box->property("color").value<QColor>().rgb(), QColor(0xFF9800).rgb());
    QTRY_COMPARE(screen.app->snackBars()->text(), QString("Wave run finished, see member states"));
    // Up as long as the other pages' messages, not for a toast's moment.
    QVERIFY(!screen.app->snackBars()->toast());
    QCOMPARE(screen.calls("POST", "/app/v1/waves/" + id + ":run"), 1);
    QTRY_VERIFY(screen.inView("waveMemberError1"));
    QCOMPARE(screen.inView("waveRunWide")->property("text").toString(), QString("Retry run"));
    QVERIFY(!screen.inView("waveCancelWide")->isEnabled());
    screen.saveShot(QStringLiteral("wave_detail_after_run.png"));

    const int lists = screen.calls("GET", "/app/v1/waves");
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/waves"), lists + 1);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A run saved offline shows on the wave as waiting to be sent; a second run is refused, saying
  // that one waits. Once the queue has sent it, the wave is read again; while that read is on its
  // way, the page still says what waits.
  void waitingRunShownUntilRead() {
    WaveScreen screen(1280, Brightness::Light, QStringLiteral("en_US"));
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView("waveRows"));
    const QString id = screen.idOf(1);
    screen.app->router()->go("/wms/wave/detail/" + id);
    QQuickItem* run = nullptr;
    QTRY_VERIFY((run = screen.inView("waveRunWide")) && run->isEnabled());
    QVERIFY(screen.idle());
    QVERIFY(!screen.shown("waveDetailWaiting"));

    screen.client.server().setReachable(false);
    screen.click(run);
    QVERIFY(screen.answer(true));
    QVERIFY(screen.snackShows(S::of().waveQueuedOffline()));
    const QString waiting = S::of().queueWaiting(S::of().outboxKindWaveRun());
    QQuickItem* line = nullptr;
    QTRY_VERIFY((line = screen.shown("waveDetailWaiting")));
    QCOMPARE(line->property("text").toString(), waiting);

    QTRY_VERIFY((run = screen.inView("waveRunWide")) && run->isEnabled());
    QVERIFY(screen.idle());
    screen.click(run);
    QVERIFY(screen.answer(true));
    QVERIFY2(screen.snackShows(S::of().waveAlreadyWaiting()), qPrintable(screen.snack()));
    auto& outbox = screen.client.registry().get<OutboxService>();
    QCOMPARE(outbox.pendingCount(), 1);

    // Back online, the read after the queue is held back by the server.
    QVERIFY(screen.sendQueueHoldingRead("/app/v1/waves/" + id));
    QCOMPARE(screen.calls("POST", "/app/v1/waves/" + id + ":run"), 1);
    QVERIFY(screen.shown("waveDetailWaiting"));
    QCOMPARE(screen.inView("waveRunWide")->property("text").toString(), QString("Run wave"));
    // The read lands: the wave as the server holds it, nothing waiting.
    screen.releaseAnswers();
    QTRY_COMPARE(screen.inView("waveRunWide")->property("text").toString(), QString("Retry run"));
    QVERIFY(!screen.shown("waveDetailWaiting"));
    screen.client.server().clearFaults();
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A run that did not get through is saved for later and told by why: no answer is the
  // network's, a 503 is the server being unavailable, in both languages.
  void savedRunToldByItsCause_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("serverDown");
    QTest::addColumn<QString>("told");
    QTest::newRow("503, zh") << "zh_CN" << true << "服务器暂不可用，操作已暂存，恢复后自动提交";
    QTest::newRow("503, en") << "en_US" << true
                             << "Server unavailable: operation saved locally, auto-submitted "
                                "when it is back";
    QTest::newRow("no answer, zh")
        << "zh_CN" << false << "网络不可用，操作已暂存，恢复网络后自动提交";
  }
  void savedRunToldByItsCause() {
    QFETCH(QString, locale);
    QFETCH(bool, serverDown);
    QFETCH(QString, told);
    WaveScreen screen(1280, Brightness::Light, locale);
    const QString id = screen.idOf(1);
    screen.app->router()->go("/wms/wave/detail/" + id);
    QQuickItem* run = nullptr;
    QTRY_VERIFY((run = screen.inView("waveRunWide")) && run->isEnabled());
    QVERIFY(screen.idle());
    if (serverDown) {
      FakeWmsServer::Fault fault;
      fault.status = 503;
      screen.client.server().scriptFault("/app/v1/waves/" + id + ":run", fault);
    } else {
      screen.client.server().setReachable(false);
    }
    screen.click(run);
    QVERIFY(screen.answer(true));
    QVERIFY2(screen.snackShows(told), qPrintable(screen.snack()));
    QCOMPARE(screen.client.registry().get<OutboxService>().pendingCount(), 1);
    screen.client.server().clearFaults();
    screen.client.server().setReachable(true);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void waitingRunShownOnTheList_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("wide") << 1280;
  }
  // Back on the list, a wave whose run waits in the queue says so in place of its action, beside
  // the status the server holds. Once the queue has sent the run, the list is read again; while
  // that read is on its way the wave still says what waits, and then shows the server's status.
  void waitingRunShownOnTheList() {
    QFETCH(int, width);
    WaveScreen screen(width, Brightness::Light, QStringLiteral("en_US"));
    // The newest draft, near the top of the list; all of its members go through.
    const QString id = screen.idOf(44);
    const QString number = screen.wave(44).value("waveNumber").toString();
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.listEntry(number));
    QVERIFY(screen.listWaiting(number).isEmpty());
    screen.app->router()->go("/wms/wave/detail/" + id);
    QQuickItem* run = nullptr;
    QTRY_VERIFY((run = screen.inView("waveRunWide")) || (run = screen.inView("waveRun")));
    QTRY_VERIFY(run->isEnabled());
    QVERIFY(screen.idle());

    screen.client.server().setReachable(false);
    screen.click(run);
    QVERIFY(screen.answer(true));
    QVERIFY(screen.snackShows(S::of().waveQueuedOffline()));
    // The server is back before the worker is on the list; the queue has not sent the run yet.
    screen.client.server().setReachable(true);
    const int lists = screen.calls("GET", "/app/v1/waves");
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/waves"), lists + 1);
    const QString waiting = S::of().queueWaiting(S::of().outboxKindWaveRun());
    QTRY_COMPARE(screen.listWaiting(number), waiting);
    QQuickItem* entry = screen.listEntry(number);
    QCOMPARE(entry->property("statusLabel").toString(), S::of().waveStatusDraft());
    QVERIFY(!itemNamed(entry, QStringLiteral("waveActionLabel"), true));
    QVERIFY(!itemNamed(entry, QStringLiteral("waveRowAction"), true));
    screen.saveShot(QStringLiteral("wave_list_waiting_%1.png").arg(width));

    QVERIFY(screen.sendQueueHoldingRead(QStringLiteral("/app/v1/waves")));
    QCOMPARE(screen.calls("POST", "/app/v1/waves/" + id + ":run"), 1);
    QCOMPARE(screen.listWaiting(number), waiting);
    QCOMPARE(screen.listEntry(number)->property("statusLabel").toString(),
             S::of().waveStatusDraft());
    // The read lands: the wave as the server holds it, completed, with no action left.
    screen.releaseAnswers();
    QTRY_COMPARE(screen.listEntry(number)->property("statusLabel").toString(),
                 S::of().waveStatusCompleted());
    QVERIFY(screen.listWaiting(number).isEmpty());
    QCOMPARE(screen.listEntry(number)->property("actionLabel").toString(), QString());
    screen.client.server().clearFaults();
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Still offline back on the list: its read on return fails, and the list keeps its rows and
  // what waits for them and says, as every quiet read does, that what is shown may be out of
  // date, instead of a failure page.
  void listKeptWhenTheReadOnReturnFails() {
    WaveScreen screen(1280, Brightness::Light, QStringLiteral("en_US"));
    const QString id = screen.idOf(44);
    const QString number = screen.wave(44).value("waveNumber").toString();
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.listEntry(number));
    screen.app->router()->go("/wms/wave/detail/" + id);
    QQuickItem* run = nullptr;
    QTRY_VERIFY((run = screen.inView("waveRunWide")) && run->isEnabled());
    QVERIFY(screen.idle());

    screen.client.server().setReachable(false);
    screen.click(run);
    QVERIFY(screen.answer(true));
    QVERIFY(screen.snackShows(S::of().waveQueuedOffline()));
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QVERIFY(screen.snackShows(S::of().quietReadFailed()));
    QVERIFY(screen.settled());
    QVERIFY(!screen.inView("waveFailure"));
    QVERIFY(screen.listEntry(number));
    QCOMPARE(screen.listWaiting(number), S::of().queueWaiting(S::of().outboxKindWaveRun()));
    QCOMPARE(screen.listEntry(number)->property("statusLabel").toString(),
             S::of().waveStatusDraft());
    screen.client.server().setReachable(true);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Keyboard only: Enter on run; the question opens on its cancelling button, Tab goes on to the
  // confirming one, Enter there; once the run has ended, the run button (now "Retry run") has the
  // focus again.
  void runByKeyboardKeepsTheFocus() {
    WaveScreen screen(1280, Brightness::Light, QStringLiteral("en_US"));
    screen.app->router()->go("/wms/wave/detail/" + screen.idOf(1));
    QQuickItem* run = nullptr;
    QTRY_VERIFY((run = screen.inView("waveRunWide")) && run->isEnabled());
    QVERIFY(screen.idle());
    run->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(screen.window, Qt::Key_Return);
    QQuickItem* cancel = nullptr;
    QTRY_VERIFY((cancel = screen.inView("confirmCancel")) && cancel->hasActiveFocus());
    QTest::keyClick(screen.window, Qt::Key_Tab);
    QTRY_VERIFY(screen.inView("confirmAccept")->hasActiveFocus());
    QTest::keyClick(screen.window, Qt::Key_Return);
    QTRY_VERIFY(screen.inView("waveResultBox"));
    QTRY_COMPARE(run->property("text").toString(), QString("Retry run"));
    QTRY_VERIFY(run->hasActiveFocus());
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void dismissedDialogSendsNothing_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("narrow") << 420 << "";
    QTest::newRow("wide") << 1280 << "Wide";
  }
  // Dismissing the run or cancel dialog sends nothing.
  void dismissedDialogSendsNothing() {
    QFETCH(int, width);
    QFETCH(QString, suffix);
    WaveScreen screen(width);
    const QString id = screen.idOf(1);
    screen.app->router()->go("/wms/wave/detail/" + id);
    for (const char* name : {"waveRun", "waveCancel"}) {
      QQuickItem* button = nullptr;
      QTRY_VERIFY((button = screen.inView(QLatin1String(name) + suffix)) && button->isEnabled());
      screen.click(button);
      QVERIFY(screen.answer(false));
    }
    QVERIFY(screen.settled());
    QCOMPARE(screen.calls("POST", "/app/v1/waves/" + id + ":run"), 0);
    QCOMPARE(screen.calls("POST", "/app/v1/waves/" + id + ":cancel"), 0);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A long press on a member's number opens it on the outbound page, percent-encoded.
  void memberLongPressOpensOutbound() {
    WaveScreen screen(420);
    screen.app->router()->go("/wms/wave/detail/" + screen.idOf(2));
    QQuickItem* number = nullptr;
    QTRY_VERIFY((number = screen.inView("waveMemberNumber1")));
    // Pressed where it rests: on a busy machine the list may still move when it first shows.
    QVERIFY(screen.idle());
    QVERIFY((number = screen.inView("waveMemberNumber1")));
    QCOMPARE(number->property("text").toString(), QString("WP/0011 B"));
    const QPoint centre =
        number->mapToScene(QPointF(number->width() / 2, number->height() / 2)).toPoint();
    QTest::mousePress(screen.window, Qt::LeftButton, {}, centre);
    QTest::qWait(1000);
    QTest::mouseRelease(screen.window, Qt::LeftButton, {}, centre);
    QTRY_COMPARE(screen.app->router()->location(), QString("/wms/outbound?number=WP%2F0011%20B"));
    // The outbound page looks the number up as it stands, decoded.
    QTRY_COMPARE(screen.calls("GET", "/app/v1/stock-pickings/by-number/WP%2F0011%20B"), 1);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The narrow list's status chips lie in their strip with room for their focus rings (4 beyond
  // the chip), so a chip reached by Tab shows its ring whole, in both languages.
  void chipRingsLieInTheStrip_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("zh") << "zh_CN";
    QTest::newRow("en") << "en_US";
  }
  void chipRingsLieInTheStrip() {
    QFETCH(QString, locale);
    WaveScreen screen(420, Brightness::Light, locale);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView("waveCards"));
    QVERIFY(screen.idle());
    QQuickItem* strip = screen.present(QStringLiteral("waveChipStrip"));
    QVERIFY(strip);
    const QRectF clip = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
    for (int i = 0; i < 4; ++i) {
      QQuickItem* chip = screen.present(QStringLiteral("waveChip%1").arg(i));
      QVERIFY(chip);
      const QRectF ring =
          chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height())).adjusted(-4, -4, 4, 4);
      QVERIFY2(clip.contains(ring), qPrintable(QStringLiteral("chip %1's ring (%2, %3)-(%4, %5)")
                                                   .arg(i)
                                                   .arg(ring.left())
                                                   .arg(ring.top())
                                                   .arg(ring.right())
                                                   .arg(ring.bottom())));
    }
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A member's state reads in words in the UI's language, as the outbound page names it, in both
  // layouts: never the server's wire value.
  void memberStatesReadInWords_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("locale");
    QTest::newRow("narrow, zh") << 420 << "zh_CN";
    QTest::newRow("narrow, en") << 420 << "en_US";
    QTest::newRow("wide, zh") << 1280 << "zh_CN";
    QTest::newRow("wide, en") << 1280 << "en_US";
  }
  void memberStatesReadInWords() {
    QFETCH(int, width);
    QFETCH(QString, locale);
    WaveScreen screen(width, Brightness::Light, locale);
    const QStringList states{"PICKED", "CHECKED", "PACKED"};
    QJsonObject wave = screen.wave(2);
    QJsonArray members = wave.value("pickings").toArray();
    QCOMPARE(members.size(), states.size());
    for (int m = 0; m < members.size(); ++m) {
      QJsonObject member = members.at(m).toObject();
      member.insert("derivedState", states.at(m));
      members.replace(m, member);
    }
    wave.insert("pickings", members);
    screen.client.server().store().update(kWaves, wave);
    screen.app->router()->go("/wms/wave/detail/" + wave.value("id").toString());
    QTRY_VERIFY(screen.inView("waveMemberState0"));
    const S& s = S::of();
    const QStringList words{s.outboundStatePicked(), s.outboundStateChecked(),
                            s.outboundStatePacked()};
    for (int m = 0; m < states.size(); ++m) {
      QQuickItem* state = nullptr;
      QTRY_VERIFY((state = screen.present(QStringLiteral("waveMemberState%1").arg(m))));
      QCOMPARE(state->property("text").toString(), words.at(m));
    }
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A detail path whose last segment is no number reads wave 0: the demo has none, so the page
  // says so and offers a retry.
  void nonIntegerIdShowsRetry() {
    WaveScreen screen(420, Brightness::Light, QStringLiteral("en_US"));
    screen.app->router()->go(QStringLiteral("/wms/wave/detail/abc"));
    QTRY_VERIFY(screen.inView("waveDetailRetry"));
    QCOMPARE(screen.calls("GET", "/app/v1/waves/0"), 1);
    QTRY_COMPARE(screen.app->snackBars()->text(), QString("Wave not found"));
    screen.click(screen.inView("waveDetailRetry"));
    QTRY_COMPARE(screen.calls("GET", "/app/v1/waves/0"), 2);
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A failed first load leaves the body empty and says why in a snack bar; the next return from a
  // detail page loads again.
  void failedLoadToastsAndReloadsOnReturn() {
    WaveScreen screen(420, Brightness::Light, QStringLiteral("en_US"));
    FakeWmsServer::Fault fault;
    fault.status = 503;
    fault.times = 1;
    screen.client.server().scriptFault(QStringLiteral("/app/v1/waves"), fault);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_COMPARE(screen.app->snackBars()->text(), QString("Network error, please retry"));
    QCOMPARE(screen.app->snackBars()->kind(), SnackBarQueue::Kind::Error);
    QVERIFY(!screen.app->snackBars()->toast());
    QVERIFY(screen.settled());
    QVERIFY(!screen.inView("waveCards"));
    screen.client.registry().get<ReturnRefreshNotifier>().fire();
    QTRY_VERIFY(screen.inView("waveCards"));
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A failed load offers a retry on the page, which loads the list again.
  void failedLoadOffersARetry() {
    WaveScreen screen(420, Brightness::Light, QStringLiteral("en_US"));
    FakeWmsServer::Fault fault;
    fault.status = 503;
    fault.times = 1;
    screen.client.server().scriptFault(QStringLiteral("/app/v1/waves"), fault);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView("waveFailure"));
    QQuickItem* retry = screen.inView("retryButton");
    QVERIFY(retry);
    QVERIFY(QMetaObject::invokeMethod(retry, "clicked"));
    QTRY_VERIFY(screen.inView("waveCards"));
    QVERIFY(!screen.inView("waveFailure"));
    QVERIFY(screen.settled());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Both pages in both layouts, themes and languages; with TARVOLT_SCREENSHOT_DIR set, each is
  // saved as a picture to look at.
  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    WaveScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    const QString look = QStringLiteral("%1_%2_%3")
                             .arg(width < 900 ? "narrow" : "wide", dark ? "dark" : "light", locale);
    screen.app->router()->go(QStringLiteral("/wms/wave"));
    QTRY_VERIFY(screen.inView(width < 900 ? "waveCards" : "waveRows"));
    QTest::qWait(100);
    screen.saveShot(QStringLiteral("wave_list_%1.png").arg(look));
    // A running wave with a failed member.
    screen.app->router()->go("/wms/wave/detail/" + screen.idOf(2));
    QTRY_VERIFY(screen.inView("waveMemberError0"));
    QVERIFY(screen.idle());
    screen.saveShot(QStringLiteral("wave_detail_%1.png").arg(look));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestWavePages)
#include "tst_wave_pages.moc"
