#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "core/navigation/return_refresh_notifier.h"
#include "features/loading/data/loading_repository_impl.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"

namespace {

const QString kListsPath = QStringLiteral("/app/v1/loading-lists");

// The application's window on the demo server's loading lists.
struct LoadingScreen : DemoAppWindow {
  explicit LoadingScreen(int width, Brightness brightness = Brightness::Light,
                         const QString& locale = QStringLiteral("zh_CN"))
      : DemoAppWindow(width, 760, brightness, locale, [](DemoClient& c) {
          ServiceRegistry& r = c.registry();
          r.registerLazySingleton<LoadingRepository>(
              [registry = &r] { return createLoadingRepositoryImpl(*registry); });
          r.registerSingleton(std::make_unique<ReturnRefreshNotifier>(0));
        }) {}

  QString textOf(const QString& name) const {
    QQuickItem* item = present(name);
    return item ? item->property("text").toString() : QString();
  }
  void fill(const QString& field, const QString& text) {
    QQuickItem* item = present(field);
    QVERIFY2(item, qPrintable(field));
    item->setProperty("text", text);
  }
  void scan(const QString& number) {
    fill(QStringLiteral("loadingScanField"), number);
    QMetaObject::invokeMethod(present(QStringLiteral("loadingScanField")), "accepted");
  }
  // Waits for a page's slide to end, so a click lands where the item stays.
  void settle() const { QVERIFY(idle()); }
  int listReads() { return calls(QStringLiteral("GET"), kListsPath); }
};

}  // namespace

class TestLoadingPages : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void createMarkLoadedAndHandOver_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("create");
    QTest::newRow("narrow: floating button") << 420 << "loadingCreateFab";
    QTest::newRow("wide: header button") << 1280 << "loadingCreateHeader";
  }
  // A list made of two scanned pickings is marked loaded and handed over; going back shows the
  // list page read again.
  void createMarkLoadedAndHandOver() {
    QFETCH(int, width);
    QFETCH(QString, create);
    LoadingScreen screen(width);
    QVERIFY(screen.window);
    screen.app->router()->go(QStringLiteral("/wms/loading"));
    QTRY_VERIFY(screen.present("loadingList"));
    QCOMPARE(screen.listReads(), 1);
    QVERIFY(
        !screen.present(create == "loadingCreateFab" ? "loadingCreateHeader" : "loadingCreateFab"));

    QTRY_VERIFY(screen.present(create));
    screen.settle();
    screen.click(screen.present(create));
    QTRY_VERIFY(screen.present("loadingScanField"));
    screen.scan("OUT-20261215-101");
    QTRY_COMPARE(screen.textOf("loadingWarehouseText"), QStringLiteral("仓库: WH-SH"));
    QTRY_COMPARE(screen.textOf("loadingScanField"), QString());
    screen.scan("OUT-20261215-201");
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().loadingWarehouseMismatch());
    QCOMPARE(screen.textOf("loadingScanField"), QStringLiteral("OUT-20261215-201"));
    screen.scan("OUT-20261215-102");
    QTRY_COMPARE(screen.textOf("loadingLinesTitle"), QStringLiteral("装车明细 (2)"));
    screen.fill("loadingVehicleField", QStringLiteral(" 沪A·00001 "));
    screen.settle();
    screen.saveShot(QStringLiteral("loading_create_%1.png").arg(width));
    // The button lies below the fold of a short window.
    QMetaObject::invokeMethod(screen.present("loadingCreateButton"), "clicked");

    QTRY_VERIFY(screen.present("loadingHeaderCard"));
    QTRY_COMPARE(screen.textOf("loadingDetailStatus"), S::of().loadingStatusLoading());
    QCOMPARE(screen.app->router()->shellLocation().startsWith("/wms/loading/detail/"), true);

    QTRY_VERIFY(screen.present("loadingMarkLoadedButton"));
    screen.settle();
    screen.click(screen.present("loadingMarkLoadedButton"));
    QTRY_VERIFY(screen.present("confirmAccept"));
    screen.click(screen.present("confirmAccept"));
    QTRY_COMPARE(screen.textOf("loadingDetailStatus"), S::of().loadingStatusLoaded());
    QVERIFY(!screen.present("loadingMarkLoadedButton"));

    QTRY_VERIFY(screen.present("loadingHandoverButton") &&
                screen.present("loadingHandoverButton")->isEnabled());
    screen.click(screen.present("loadingHandoverButton"));
    QTRY_VERIFY(screen.present("handoverOk"));
    screen.click(screen.present("handoverOk"));
    QTRY_VERIFY(screen.present("handoverError"));
    screen.fill("handoverReceiver", QStringLiteral("赵磊"));
    screen.click(screen.present("handoverOk"));
    QTRY_COMPARE(screen.textOf("loadingDetailStatus"), S::of().loadingStatusHandover());
    QTRY_VERIFY(screen.present("loadingHandoverCard"));
    for (const char* button : {"loadingAddLinesButton", "loadingMarkLoadedButton",
                               "loadingHandoverButton", "loadingCancelButton"})
      QVERIFY2(!screen.present(button), button);
    screen.saveShot(QStringLiteral("loading_detail_%1.png").arg(width));

    // The list beneath was read again after each change, so going back shows the new status.
    QVERIFY(screen.listReads() > 1);
    screen.app->router()->go(QStringLiteral("/wms/loading"));
    QTRY_VERIFY(screen.present("loadingList"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A keyboard-wedge scanner types each number and Enter into the field that has the focus from
  // the start, on the creation page and in the add dialog: a refused number (also one already in
  // the list) stays selected and the next one replaces it, an accepted one empties the field;
  // "." names no picking.
  void scannerTypesOneNumberAfterAnother() {
    LoadingScreen screen(1280);
    screen.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(screen.window, kWaitMs));
    screen.app->router()->go(QStringLiteral("/wms/loading/new"));
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.present("loadingScanField")));
    QTRY_VERIFY(field->hasActiveFocus());

    screen.typeKeys(QStringLiteral("OUT-20261215-101"), true);
    QTRY_VERIFY(screen.present("loadingWarehouseText"));
    QTRY_COMPARE(screen.textOf("loadingScanField"), QString());
    QVERIFY(field->hasActiveFocus());
    screen.typeKeys(QStringLiteral("OUT-20261215-101"), true);
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().loadingDuplicate());
    QCOMPARE(field->property("selectedText").toString(), QStringLiteral("OUT-20261215-101"));
    screen.typeKeys(QStringLiteral("OUT-20261215-201"), true);
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().loadingWarehouseMismatch());
    screen.app->snackBars()->clear();
    screen.typeKeys(QStringLiteral("."), true);
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().loadingPickingNotFound());
    QCOMPARE(screen.textOf("loadingScanField"), QStringLiteral("."));
    screen.typeKeys(QStringLiteral("OUT-20261215-102"), true);
    QTRY_COMPARE(screen.textOf("loadingLinesTitle"), QStringLiteral("装车明细 (2)"));
    QTRY_COMPARE(screen.textOf("loadingScanField"), QString());
    QVERIFY(field->hasActiveFocus());

    screen.app->router()->go(QStringLiteral("/wms/loading/detail/3301"));
    QTRY_VERIFY(screen.present("loadingAddLinesButton"));
    screen.settle();
    screen.click(screen.present("loadingAddLinesButton"));
    QTRY_VERIFY((field = screen.present("addPickingScan")) && field->hasActiveFocus());
    screen.app->snackBars()->clear();
    screen.typeKeys(QStringLiteral(".."), true);
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().loadingPickingNotFound());
    screen.typeKeys(QStringLiteral("OUT-20261215-103"), true);
    QTRY_VERIFY(screen.present("addPickingRow"));
    QTRY_COMPARE(field->property("text").toString(), QString());
    QVERIFY(field->hasActiveFocus());
    screen.typeKeys(QStringLiteral("OUT-20261215-103"), true);
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().loadingDuplicate());
    QCOMPARE(field->property("selectedText").toString(), QStringLiteral("OUT-20261215-103"));
    QVERIFY(field->hasActiveFocus());
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // Keyboard only on a list's detail: after each operation, once its dialog or question has
  // closed and the call has ended, the focus is back on the button that started it, or on the
  // page's next operation where that button is gone, never on the window's first control.
  void keyboardOperationsKeepTheFocus() {
    LoadingScreen screen(1280);
    screen.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(screen.window, kWaitMs));
    screen.app->router()->go(QStringLiteral("/wms/loading/detail/3301"));
    QQuickItem* add = nullptr;
    QTRY_VERIFY((add = screen.present("loadingAddLinesButton")) && add->isEnabled());
    screen.settle();
    const auto focusIs = [&](const char* name) {
      QQuickItem* focused = screen.window->activeFocusItem();
      return focused && focused == screen.present(QLatin1String(name));
    };

    add->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(screen.window, Qt::Key_Return);
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.present("addPickingScan")) && field->hasActiveFocus());
    screen.typeKeys(QStringLiteral("OUT-20261215-103"), true);
    QTRY_VERIFY(screen.present("addPickingRow"));
    QTest::keyClick(screen.window, Qt::Key_Escape);
    QTRY_VERIFY(!screen.present("addPickingScan"));
    QTRY_VERIFY2(focusIs("loadingAddLinesButton"), "back on the add button after the dialog");

    QTest::keyClick(screen.window, Qt::Key_Tab);
    QTRY_VERIFY(focusIs("loadingMarkLoadedButton"));
    QTest::keyClick(screen.window, Qt::Key_Return);
    QTRY_VERIFY(focusIs("confirmCancel"));
    // The question's default changes nothing: the worker moves to its confirming button.
    QTest::keyClick(screen.window, Qt::Key_Tab);
    QTRY_VERIFY(focusIs("confirmAccept"));
    QTest::keyClick(screen.window, Qt::Key_Return);
    QTRY_COMPARE(screen.textOf("loadingDetailStatus"), S::of().loadingStatusLoaded());
    QTRY_VERIFY2(focusIs("loadingHandoverButton"),
                 "on the next operation once mark-loaded is gone");

    QTest::keyClick(screen.window, Qt::Key_Return);
    QTRY_VERIFY((field = screen.present("handoverReceiver")) && field->hasActiveFocus());
    QTest::keyClick(screen.window, Qt::Key_Escape);
    QTRY_VERIFY(!screen.present("handoverReceiver"));
    QTRY_VERIFY2(focusIs("loadingHandoverButton"), "back on the handover button after Esc");
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // A failed read says so in the UI's language (a server fault is no refusal whose reason is
  // shown), offers a retry and, retried, shows all lists under the first chip.
  void failureAndRetry() {
    LoadingScreen screen(420);
    FakeWmsServer::Fault fault;
    fault.status = 500;
    fault.times = 1;
    screen.client.server().scriptFault(kListsPath, fault);
    screen.app->router()->go(QStringLiteral("/wms/loading"));
    QTRY_VERIFY(screen.present("loadingListRetry"));
    QCOMPARE(screen.app->snackBars()->text(), S::of().loadFailed());
    screen.click(screen.present("loadingListRetry"));
    QTRY_VERIFY(screen.present("loadingList"));
    QVERIFY(screen.present("loadingChip0")->property("checked").toBool());
    // Tapping the selected chip reads again.
    const int reads = screen.listReads();
    screen.click(screen.present("loadingChip0"));
    QTRY_COMPARE(screen.listReads(), reads + 1);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The list, the creation page with scanned pickings, a detail with a handover and the add
  // dialog in both layouts, themes and languages; with TARVOLT_SCREENSHOT_DIR set, each is saved
  // as a picture to look at.
  void pictures_data() { addLayoutThemeLocaleRows(); }
  void pictures() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    LoadingScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    const QString suffix =
        QStringLiteral("%1_%2_%3.png")
            .arg(width < 900 ? "narrow" : "wide", dark ? "dark" : "light", locale);
    screen.app->router()->go(QStringLiteral("/wms/loading"));
    QTRY_VERIFY(screen.present("loadingList"));
    screen.settle();
    screen.saveShot("loading_list_" + suffix);
    screen.app->router()->go(QStringLiteral("/wms/loading/new"));
    QTRY_VERIFY(screen.present("loadingScanField"));
    screen.settle();
    screen.scan("OUT-20261215-101");
    QTRY_VERIFY(screen.present("loadingWarehouseText"));
    screen.scan("OUT-20261215-102");
    QTRY_VERIFY(screen.textOf("loadingLinesTitle").endsWith("(2)"));
    QTest::qWait(100);
    screen.saveShot("loading_create_" + suffix);
    screen.app->router()->go(QStringLiteral("/wms/loading/detail/3303"));
    QTRY_VERIFY(screen.present("loadingHandoverCard"));
    screen.settle();
    screen.saveShot("loading_detail_handover_" + suffix);
    screen.app->router()->go(QStringLiteral("/wms/loading/detail/3301"));
    QTRY_VERIFY(screen.present("loadingAddLinesButton"));
    screen.settle();
    screen.click(screen.present("loadingAddLinesButton"));
    QTRY_VERIFY(screen.present("addPickingScan"));
    screen.present("addPickingScan")->setProperty("text", "OUT-20261215-103");
    QMetaObject::invokeMethod(screen.present("addPickingScan"), "accepted");
    QTRY_VERIFY(screen.present("addPickingOk") && screen.present("addPickingOk")->isEnabled());
    QTest::qWait(100);
    screen.saveShot("loading_add_" + suffix);
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestLoadingPages)
#include "tst_loading_pages.moc"
