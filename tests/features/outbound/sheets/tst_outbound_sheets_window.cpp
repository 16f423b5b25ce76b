/*
 * Drives the check, pack and serial capture sheets in the application window against in-process
 * fakes rather than a server, once for each layout, theme and language row. SheetScreen builds an
 * OutboundPageController over an InstantOutboundRepository, fixed consumables and a SerialRecorder
 * that holds one queued business error. It then looks up picking OUT-7, so the page holds that
 * picking before any sheet opens. Each test opens a sheet through OutboundSheets or a QML
 * component and drives it with keys and clicks. It then checks what the fakes recorded and what
 * the window shows, down to the snack bar's pixels.
 */
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "core/navigation/app_urls.h"
#include "core/transport/http/api_exception.h"
#include "core/widgets/snack_bar_queue.h"
#include "features/outbound/instant_outbound_repository.h"
#include "features/outbound/presentation/outbound_page_controller.h"
#include "features/outbound/presentation/sheets/outbound_sheets.h"
#include "features/outbound/sheets/sheet_fakes.h"
#include "l10n/s.h"
#include "support/app/demo_app_window.h"
#include "support/app/item_search.h"

namespace {

// The application's window with an outbound page state working on picking 7 and the sheets.
struct SheetScreen : DemoAppWindow {
  SheetScreen(int width, Brightness brightness, const QString& locale)
      : DemoAppWindow(width, 760, brightness, locale, [](DemoClient& c) {
          auto serials = std::make_unique<SerialRecorder>();
          // A business-category 400; the capture test expects its message to appear in the failure
          // snack bar.
          serials->failures << std::make_exception_ptr(ApiException(
              400, QStringLiteral("SN-0009 not in stock"), ApiExceptionCategory::business));
          c.registry().registerSingleton<SerialRepository>(std::move(serials));
        }) {
    OutboundPageParts parts;
    parts.steps = app->uiSteps();
    parts.consumables = &consumables;
    // Points at the SerialRecorder registered above; serials() casts back to it.
    parts.serials = &client.registry().get<SerialRepository>();
    parts.unitWeight = [](QString code) -> QCoro::Task<std::optional<qint64>> {
      // Only SKU-2001 has a unit weight, so two of its pieces give the 1000 g that the pack test
      // expects.
      co_return code == QLatin1String("SKU-2001") ? std::optional<qint64>(500) : std::nullopt;
    };
    page = std::make_unique<OutboundPageController>(std::make_unique<OutboundCubit>(repository),
                                                    parts);
    // As the page's entry does: the page's messages go to the window.
    QObject::connect(page.get(), &StateHolder::messageRaised, app->snackBars(),
                     &SnackBarQueue::showRaised);
    consumables.items = {sampleConsumable(1, QStringLiteral("五层纸箱 Carton L"), 120),
                         sampleConsumable(2, QStringLiteral("封箱胶带 Tape"), 8)};
    // Two lines, the first one weighing 500 g a piece.
    repository.pickings.insert(
        QStringLiteral("OUT-7"),
        outboundPicking(7, QStringLiteral("PICKED"), {{"SKU-2001", 2}, {"SKU-3002", 1}}));
    // Loads OUT-7 into the cubit and waits for it, so sheets opened later find a current picking.
    awaitTask(page->cubit().lookupByNumber(QStringLiteral("OUT-7")));
  }

  // Scrolls the pack sheet so that `item` shows, as a user would before pressing it.
  QQuickItem* revealed(QQuickItem* item) const {
    auto* body = present(QStringLiteral("packBody"));
    // Without a pack body the item is returned without scrolling.
    if (!item || !body) return item;
    const qreal top = item->mapToItem(body, QPointF(0, 0)).y();
    const qreal maxY =
        std::max<qreal>(0, body->property("contentHeight").toReal() - body->height());
    const qreal contentY = body->property("contentY").toReal();
    // top is the item's offset inside the visible body, so contentY + top - 24 puts it 24 px below
    // the body's top, clamped to [0, maxY]; for example contentY 0, top 900, contentHeight 1200,
    // height 600 gives 876, clamped to 600.
    body->setProperty("contentY", std::clamp(contentY + top - 24, qreal(0), maxY));
    return item;
  }
  // Waits until the snack bar has faded in with `text`, drawn above the sheets: its own colour
  // shows left of the text, not dimmed or covered by the modal layer.
  bool snackShows(const QString& text) const {
    for (QQuickItem* bar : allPresent(QStringLiteral("snackBar"))) {
      // Skips bars that are still fading or show another message.
      if (bar->opacity() != 1 || bar->property("lastText").toString() != text) continue;
      const QPointF spot = bar->mapToScene(QPointF(8, bar->height() / 2));
      const QImage picture = window->grabWindow();
      // The window is grabbed once for each candidate bar; the colours must be exactly equal, so
      // any translucent layer over that spot changes the pixel.
      if (picture.pixelColor(spot.toPoint()) == bar->property("color").value<QColor>()) return true;
    }
    return false;
  }
  // A picture once the fields' labels and the snack bar have finished moving.
  void shot(const QString& name) const {
    // Returns at once when the variable is unset, so the 250 ms wait is skipped.
    if (qEnvironmentVariableIsEmpty("TARVOLT_SCREENSHOT_DIR")) return;
    QTest::qWait(250);
    saveShot(name);
  }
  SerialRecorder& serials() {
    // The cast holds because the constructor registered a SerialRecorder.
    return static_cast<SerialRecorder&>(client.registry().get<SerialRepository>());
  }

  InstantOutboundRepository repository;
  FixedConsumables consumables;
  // Declared after repository and consumables, so it is destroyed before the objects it points to.
  std::unique_ptr<OutboundPageController> page;
  OutboundSheets sheets;
};

// For example, ("pack", 420, true, "en_US") gives pack_420_dark_en_US.png.
QString shotName(const char* sheet, int width, bool dark, const QString& locale) {
  return QStringLiteral("%1_%2_%3_%4.png")
      .arg(QLatin1String(sheet))
      .arg(width)
      .arg(dark ? "dark" : "light")
      .arg(locale);
}

}  // namespace

// The three sheets in the application's window, driven as a picker would, in both layouts,
// both themes and both languages (pictures with TARVOLT_SCREENSHOT_DIR).
class TestOutboundSheetsWindow : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The rows give the width, dark and locale columns fetched below.
  void checkByTypedCodes_data() { addLayoutThemeLocaleRows(); }
  void checkByTypedCodes() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    SheetScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    QVERIFY(screen.window);
    screen.sheets.openCheck(screen.page.get());
    QQuickItem* field = nullptr;
    QTRY_VERIFY((field = screen.present("checkScanField")) && field->hasActiveFocus());
    QQuickItem* confirm = nullptr;
    QTRY_VERIFY((confirm = screen.inView("checkConfirm")));
    // After the first two codes SKU-2001 is at 1/2 and SKU-3002 at 1/1; the lower-case third code
    // is reported as a wrong SKU, so matching does not ignore case.
    for (const char* code : {"SKU-2001", "SKU-3002", "sku-2001"}) screen.typeKeys(code, true);
    QTRY_VERIFY(screen.snackShows(S::of().outboundCheckWrongSku("sku-2001")));
    // The snack bar lies above the sheet's buttons, which stay free to press.
    QQuickItem* bar = screen.present("snackBar");
    QVERIFY(bar->mapToScene(QPointF(0, bar->height())).y() <=
            confirm->mapToScene(QPointF(0, 0)).y());
    // A rejected code empties the field and keeps its focus, and Confirm stays disabled while
    // SKU-2001 is one short.
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(field->hasActiveFocus());
    QVERIFY(!confirm->isEnabled());
    screen.shot(shotName("check", width, dark, locale));
    screen.typeKeys(QStringLiteral("SKU-2001"), true);
    // The fourth code brings SKU-2001 to 2/2, which enables Confirm.
    QTRY_VERIFY(confirm->isEnabled());
    const QList<QQuickItem*> counts = screen.allPresent("checkCount");
    QCOMPARE(counts.size(), 2);
    QCOMPARE(counts[0]->property("text").toString(), QStringLiteral("2/2"));
    screen.click(confirm);
    QTRY_COMPARE(screen.repository.actions, QStringList{"check"});
    QTRY_VERIFY(!screen.present("checkScanField"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  void packIntoTwoCartons_data() { addLayoutThemeLocaleRows(); }
  void packIntoTwoCartons() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    SheetScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    QVERIFY(screen.window);
    screen.sheets.openPack(screen.page.get());
    QQuickItem* add = nullptr;
    QTRY_VERIFY(screen.inView("packConfirm"));
    QVERIFY((add = screen.present("packAddCarton")));
    // The sheet starts with one carton, and there is no remove button until a second carton
    // exists.
    QVERIFY(!screen.present("packRemoveCarton"));
    screen.click(screen.revealed(add));
    // Two lines in two cartons give four quantity fields, carton by carton: the first carton holds
    // all of both lines, the new one holds none.
    QTRY_COMPARE(screen.allPresent("packQuantity").size(), 4);
    QVERIFY(screen.present("packRemoveCarton"));
    const QList<QQuickItem*> quantities = screen.allPresent("packQuantity");
    QCOMPARE(quantities[1]->property("text").toString(), QStringLiteral("1"));
    QCOMPARE(quantities[3]->property("text").toString(), QStringLiteral("0"));
    // Moves the SKU-3002 piece to the second carton, which leaves two SKU-2001 pieces, 1000 g, in
    // the first.
    DemoAppWindow::edit(quantities[1], QStringLiteral("0"));
    DemoAppWindow::edit(quantities[3], QStringLiteral("1"));
    DemoAppWindow::edit(screen.allPresent("packWeight")[0], QStringLiteral("5000"));
    DemoAppWindow::edit(screen.allPresent("packConsumableQuantity")[0], QStringLiteral("2"));
    screen.shot(shotName("pack", width, dark, locale));

    // 5000 g where 1000 g are expected: asked first; "cancel" keeps the sheet and its entries.
    screen.click(screen.present("packConfirm"));
    QQuickItem* keep = nullptr;
    QTRY_VERIFY((keep = screen.inView("packWeightCancel")));
    screen.shot(shotName("pack_weight", width, dark, locale));
    screen.click(keep);
    QTRY_VERIFY(!screen.present("packWeightCancel"));
    // Cancelling sends nothing to the repository.
    QVERIFY(screen.repository.actions.isEmpty());
    QCOMPARE(screen.allPresent("packQuantity").size(), 4);

    // 1100 g against the expected 1000 g is accepted without the question, so Confirm packs at
    // once.
    DemoAppWindow::edit(screen.allPresent("packWeight")[0], QStringLiteral("1100"));
    screen.click(screen.present("packConfirm"));
    QTRY_COMPARE(screen.repository.actions, QStringList{"pack"});
    const QList<PackCartonDraft> cartons = screen.repository.packedCartons.value();
    QCOMPARE(cartons.size(), 2);
    QCOMPARE(cartons[0].grossWeightG, std::optional<qint64>(1100));
    QCOMPARE(cartons[1].boxNo, QStringLiteral("BOX-002"));
    // The second carton holds only the SKU-3002 line.
    QCOMPARE(cartons[1].lines.size(), 1);
    const QList<PackConsumableDraft> used = screen.repository.packedConsumables.value();
    QCOMPARE(used.size(), 1);
    QCOMPARE(used[0].quantity, 2);
    QTRY_VERIFY(!screen.present("packAddCarton"));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }

  // The pack sheet belongs to the picking it was opened for: its title names it, and Confirm
  // packs it even after the page moved on to another picking and the window switched layouts
  // meanwhile. Esc then closes the sheet and leaves the page where it is.
  void packSheetStaysWithItsPicking() {
    SheetScreen screen(1280, Brightness::Light, QStringLiteral("en_US"));
    // OUT-8 is added, but it is looked up only after the pack sheet is already open for OUT-7.
    screen.repository.pickings.insert(
        QStringLiteral("OUT-8"), outboundPicking(8, QStringLiteral("CHECKED"), {{"SKU-9", 1}}));
    screen.sheets.openPack(screen.page.get());
    QTRY_VERIFY(screen.inView("packConfirm"));
    const QString title = S::of().outboundPackSheetTitle(QStringLiteral("OUT-7"));
    QTRY_VERIFY(screen.shownText(title));
    awaitTask(screen.page->cubit().lookupByNumber(QStringLiteral("OUT-8")));
    // Narrows the window while the sheet stays open, so the layout switches under it.
    screen.window->resize(800, 760);
    QTRY_VERIFY(screen.inView("packConfirm"));
    screen.click(screen.present("packConfirm"));
    QTRY_COMPARE(screen.repository.actions, QStringList{"pack"});
    // The pack goes to picking 7 even though the page now holds 8.
    QCOMPARE(screen.repository.packedId, qint64(7));
    QCOMPARE(screen.repository.packedCartons.value()[0].lines[0].productCode,
             QStringLiteral("SKU-2001"));

    // Taken before the sheet reopens, so Esc can be shown to leave the route unchanged.
    const QString location = screen.app->router()->location();
    screen.sheets.openPack(screen.page.get());  // now for OUT-8
    QTRY_VERIFY(screen.inView("packConfirm"));
    screen.window->resize(1280, 760);
    QTRY_VERIFY(screen.inView("packConfirm"));
    QTest::keyClick(screen.window, Qt::Key_Escape);
    QTRY_VERIFY(!screen.present("packConfirm"));
    QCOMPARE(screen.app->router()->location(), location);
    // Closing with Esc packs nothing for OUT-8.
    QCOMPARE(screen.repository.actions, QStringList{"pack"});
  }

  void captureSerials_data() { addLayoutThemeLocaleRows(); }
  void captureSerials() {
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(QString, locale);
    SheetScreen screen(width, dark ? Brightness::Dark : Brightness::Light, locale);
    QVERIFY(screen.window);
    // Builds the capture dialog straight from its QML component and hands it the page controller.
    QQmlComponent component(&screen.engine, AppUrls::url(AppUrls::OutboundSerialCaptureDialog));
    QObject* dialog = component.createWithInitialProperties(
        {{"controller", QVariant::fromValue(screen.page.get())}});
    QVERIFY2(dialog, qPrintable(component.errorString()));
    // As made by the page's script: the dialog may destroy itself once closed.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::JavaScriptOwnership);
    // setParent ties the dialog's QObject lifetime to the content item, and the parent property
    // places it visually in the window.
    dialog->setParent(screen.window->contentItem());
    dialog->setProperty("parent", QVariant::fromValue(screen.window->contentItem()));
    QMetaObject::invokeMethod(dialog, "open");
    QQuickItem* text = nullptr;
    QTRY_VERIFY((text = screen.present("captureSnText")) && text->hasActiveFocus());
    QTRY_VERIFY(screen.inView("captureSnConfirm"));
    // The title, with the picking's number in it, reads whole on a narrow window too.
    auto* title = dialog->property("header").value<QQuickItem*>();
    QVERIFY(title && title->isVisible());
    // On failure the title's text is printed.
    QVERIFY2(!title->property("truncated").toBool(),
             qPrintable(title->property("text").toString()));
    screen.typeKeys(QStringLiteral("SN-0001, SN-0009"));
    QTRY_COMPARE(text->property("text").toString(), QStringLiteral("SN-0001, SN-0009"));
    screen.click(screen.present("captureSnConfirm"));
    // The first confirm meets the queued failure; the typed text stays so it can be corrected.
    QTRY_VERIFY(screen.snackShows(S::of().outboundCaptureSnFailed("SN-0009 not in stock")));
    QCOMPARE(text->property("text").toString(), QStringLiteral("SN-0001, SN-0009"));
    screen.shot(shotName("serials", width, dark, locale));

    // A fullwidth semicolon as the separator still gives two serials.
    text->setProperty("text", QStringLiteral("SN-0001；SN-0002"));
    screen.click(screen.present("captureSnConfirm"));
    QTRY_COMPARE(screen.app->snackBars()->text(), S::of().outboundCaptureSnSuccess(2));
    QTRY_VERIFY(!screen.present("captureSnText"));
    // Only the last recorded capture is checked.
    QCOMPARE(screen.serials().captures.last(), (QStringList{"SN-0001", "SN-0002"}));
    QVERIFY2(screen.warnings.isEmpty(), qPrintable(screen.warnings.join('\n')));
  }
};

QTEST_MAIN(TestOutboundSheetsWindow)
#include "tst_outbound_sheets_window.moc"
