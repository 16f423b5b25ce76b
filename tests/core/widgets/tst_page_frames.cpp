/*
 * Tests the kit's page frames and small QML widgets by building each case as a real window and
 * checking what is drawn and how it reacts. A Scene wraps a QML snippet in a Window of the
 * requested width and a fixed height of 700, registers a ThemeController, and records every engine
 * warning so most cases can require none. A Router supplies a signed-in AppRouter over fake pages
 * for the cases about going back and going home. Data-driven slots pair each `_data` table with a
 * slot that fetches its columns, so each row runs the scene afresh.
 */
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "app/app_entry.h"
#include "app_router/app_router.h"
#include "core/themes/theme_controller.h"
#include "core/widgets/shimmer_clock.h"
#include "support/app/click_item.h"
#include "support/app/item_search.h"
#include "support/app/main_window.h"
#include "support/app/stack_idle.h"
#include "support/app_router/fake_page_bindings.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

namespace {

// A window of the given width holding one QML snippet of the kit's widgets.
struct Scene {
  // The ThemeController is registered before the engine is prepared and the QML is compiled. The
  // document is built as text: imports, a Window of the given width, a `router` property that
  // starts null, then the body. The initial properties are set at creation, so a passed router is
  // in place before the body's bindings first read `window.router`.
  Scene(int width, const QByteArray& body, QVariantMap properties = {}) {
    registry->registerSingleton(std::make_unique<ThemeController>(
        std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
    app_entry::prepareEngine(engine);
    // Connected before the component is created, so warnings raised while the scene is built are
    // kept as well.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& l) {
      for (const QQmlError& e : l) warnings << e.toString();
    });
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nimport Tarvolt\nWindow {\n"
        "  id: window; width: " +
            QByteArray::number(width) +
            "; height: 700; visible: true\n"
            "  property AppRouter router: null\n" +
            body + "\n}\n",
        QUrl(QStringLiteral("qrc:/scene.qml")));
    // The result is null when creation fails or the root is not a QQuickWindow; the error is
    // logged, and each test checks `window` before using it.
    window.reset(qobject_cast<QQuickWindow*>(component.createWithInitialProperties(properties)));
    if (!window) qWarning() << component.errorString();
  }
  QQuickItem* find(const char* name) const {
    return itemNamed(window->contentItem(), QString::fromLatin1(name));
  }
  // Members are destroyed in reverse order: the window goes first, then the engine, then the
  // registry. The singleton therefore outlives every QML object that can reach it.
  ScopedTestRegistry registry;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QStringList warnings;
};

// A signed-in router over fake pages, on the warehouse's notice list.
struct Router {
  // Starts on the notice list under `/wms`, so there is a page below to go back to; scaffoldBack
  // expects `/wms` after one back.
  Router() : router(options()) { router.go(QStringLiteral("/wms/asn")); }
  AppRouter::Options options() {
    AppRouter::Options o;
    o.hasLogin = [] { return true; };
    o.bindings = &fakes.bindings;
    return o;
  }
  FakePageBindings fakes;
  AppRouter router;
};

// A null item, a hidden item or an item of zero width or height all count as not shown.
// QQuickItem::isVisible also turns false when any ancestor is hidden.
bool shown(QQuickItem* item) {
  if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0) return false;
  return true;
}

void click(QQuickItem* item) {
  clickItem(item);
}

}  // namespace

// The page frames and small widgets as drawn.
class TestPageFrames : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // What the scaffold shows for what the page gives, narrow and wide.
  void scaffoldHeaders_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("backLabel");
    QTest::addColumn<bool>("customBack");
    QTest::addColumn<bool>("appBar");
    QTest::addColumn<bool>("backButton");
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("actions");
    // Widths 899 and 900 sit on either side of the narrow/wide switch. When narrow, the app bar
    // shows and has a back button for a back label or a page's own back. When wide, the app bar
    // goes and the title header or the detail header shows with the actions. A page's own back
    // alone keeps the title header.
    QTest::newRow("narrow, plain page") << 899 << "" << false << true << false << "" << false;
    QTest::newRow("narrow, own back only") << 899 << "" << true << true << true << "" << false;
    QTest::newRow("narrow, detail page")
        << 600 << "Warehouse" << false << true << true << "" << false;
    QTest::newRow("wide, plain page")
        << 900 << "" << false << false << false << "wideTitleHeader" << true;
    QTest::newRow("wide, own back only keeps the title header")
        << 1280 << "" << true << false << false << "wideTitleHeader" << true;
    QTest::newRow("wide, detail page")
        << 900 << "Warehouse" << false << false << false << "wideDetailHeader" << true;
  }
  void scaffoldHeaders() {
    QFETCH(int, width);
    QFETCH(QString, backLabel);
    QFETCH(bool, customBack);
    QFETCH(bool, appBar);
    QFETCH(bool, backButton);
    QFETCH(QString, header);
    QFETCH(bool, actions);
    Scene s(width,
            "AdaptiveScaffold { objectName: 'scaffold'; anchors.fill: parent; title: 'ASN-7'\n"
            "  backLabel: '" +
                backLabel.toUtf8() + "'; customBack: " + (customBack ? "true" : "false") +
                "\n  actions: Row { Button { objectName: 'headerAction'; text: 'Receive' } }\n"
                "  floatingActionButton: Button { objectName: 'fab'; text: '+' }\n"
                "  Rectangle { objectName: 'content'; color: 'red' } }");
    QVERIFY(s.window);
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    QQuickItem* bar = s.find("scaffoldAppBar");
    QCOMPARE(shown(bar), appBar);
    // The back button counts only while the app bar itself is shown, so wide rows expect false
    // whatever `canGoBack` says.
    QCOMPARE(bar->property("canGoBack").toBool() && appBar, backButton);
    QCOMPARE(shown(s.find("wideTitleHeader")), header == "wideTitleHeader");
    QCOMPARE(shown(s.find("wideDetailHeader")), header == "wideDetailHeader");
    QCOMPARE(shown(itemNamed(s.window->contentItem(), QStringLiteral("headerAction"), true)),
             actions);
    QVERIFY(shown(s.find("fab")));
    // The body fills what the header leaves.
    QQuickItem* content = s.find("content");
    QVERIFY(shown(content));
    // The content's bottom edge maps to y 700, the window's height, so the body reaches the bottom
    // of the window below the header.
    QCOMPARE(content->mapToScene({0, content->height()}).y(), 700.0);
    QVERIFY(s.warnings.isEmpty());
  }

  // The default back pops a pushed page and does nothing on the first one; a page's own back
  // runs instead of the router's.
  void scaffoldBack() {
    // The router is declared before the scene, so the scene, which holds a pointer to it, is
    // destroyed first.
    Router r;
    AppRouter& router = r.router;
    Scene s(700,
            "AdaptiveScaffold { objectName: 'scaffold'; anchors.fill: parent; title: 'ASN'\n"
            "  router: window.router; backLabel: 'Warehouse'; property int own: 0\n"
            "  onBack: own++ }",
            {{"router", QVariant::fromValue(&router)}});
    QVERIFY2(s.window, qPrintable(s.warnings.join('\n')));
    QQuickItem* scaffold = s.find("scaffold");
    QCOMPARE(router.location(), QStringLiteral("/wms/asn"));
    // The first back pops `/wms/asn` to `/wms`. The second, on the first page, leaves the location
    // as it is. Once `customBack` is set, back runs the scaffold's `onBack` handler (`own` becomes
    // 1) and the router does not move.
    QMetaObject::invokeMethod(scaffold, "goBack");
    QCOMPARE(router.location(), QStringLiteral("/wms"));
    QMetaObject::invokeMethod(scaffold, "goBack");
    QCOMPARE(router.location(), QStringLiteral("/wms"));
    scaffold->setProperty("customBack", true);
    QMetaObject::invokeMethod(scaffold, "goBack");
    QCOMPARE(scaffold->property("own").toInt(), 1);
    QCOMPARE(router.location(), QStringLiteral("/wms"));
  }

  void pageBodyWidth_data() {
    QTest::addColumn<qreal>("windowWidth");
    QTest::addColumn<qreal>("boxWidth");
    // At 600 the box is limited to `maxWidth` 500 and centred in the 560-wide body, at x (560 −
    // 500) / 2 = 30. At 599.5 it takes the full 560, at x 0, so the limit starts at exactly 600.
    QTest::newRow("600: limited") << 600.0 << 500.0;
    QTest::newRow("599.5: full width") << 599.5 << 560.0;
  }
  void pageBodyWidth() {
    QFETCH(qreal, windowWidth);
    QFETCH(qreal, boxWidth);
    // The window is 800 wide, but PageBody is given `windowWidth` directly, so only the row's
    // value decides the limit.
    Scene s(800, "PageBody { width: 560; height: 300; maxWidth: 500; windowWidth: " +
                     QByteArray::number(windowWidth) + "\n  Rectangle { objectName: 'child' } }");
    QVERIFY(s.window);
    QQuickItem* child = s.find("child");
    QCOMPARE(child->width(), boxWidth);
    QCOMPARE(child->mapToScene({0, 0}).x(), (560.0 - boxWidth) / 2);
    QCOMPARE(child->height(), 300.0);
  }

  // Tabs win over the panel; the first tab shows; a tall summary scrolls inside its pane while
  // the header and the right pane stay.
  void wideDetailLayout() {
    Scene s(1280,
            "WideDetailLayout { objectName: 'layout'; anchors.fill: parent; title: 'RMA-3'\n"
            "  backLabel: 'Returns'\n"
            "  summary: Column { Repeater { model: 60; Text { required property int index;"
            " text: 'line ' + index } } }\n"
            "  panel: Rectangle { objectName: 'panel' }\n"
            "  tabs: [ DetailTab { label: 'Lines'; Rectangle { objectName: 'linesTab';"
            " anchors.fill: parent } },\n"
            "          DetailTab { label: 'History'; Rectangle { objectName: 'historyTab';"
            " anchors.fill: parent } } ] }");
    QVERIFY2(s.window, qPrintable(s.warnings.join('\n')));
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    // Both tabs and a panel are given; the panel stays hidden and only the first tab is visible.
    QVERIFY(!shown(s.find("panel")));
    QVERIFY(shown(s.find("linesTab")));
    QVERIFY(!shown(s.find("historyTab")));
    QQuickItem* summary = s.find("detailSummary");
    // The summary's `contentHeight` is above its 620 height, so its 60 lines scroll inside it
    // while the row holding the panes keeps the same 620.
    QCOMPARE(summary->width(), 400.0);
    QCOMPARE(summary->height(), 620.0);
    QVERIFY(summary->property("contentHeight").toReal() > 620);
    QCOMPARE(s.find("detailRow")->height(), 620.0);
    QVERIFY(s.warnings.isEmpty());
  }

  // F5 and a pull past the top ask for a refresh, not while one runs; a short pull does not.
  void pullToRefresh() {
    Scene s(400,
            "ListView { id: list; objectName: 'list'; anchors.fill: parent; model: 30\n"
            "  boundsBehavior: Flickable.DragOverBounds\n"
            "  delegate: Text { required property int index; text: 'row ' + index; height: 40 }\n"
            "  PullToRefresh { objectName: 'pull'; flickable: list; property int asked: 0\n"
            "    onRefresh: asked++ } }");
    QVERIFY2(s.window, qPrintable(s.warnings.join('\n')));
    QVERIFY(QTest::qWaitForWindowActive(s.window.get(), kWaitMs));
    QQuickItem* pull = s.find("pull");
    // F5 asks once. With `refreshing` true a second F5 is ignored, and `refreshing` is reset so
    // that the drags below can ask again.
    QTest::keyClick(s.window.get(), Qt::Key_F5);
    QCOMPARE(pull->property("asked").toInt(), 1);
    pull->setProperty("refreshing", true);
    QTest::keyClick(s.window.get(), Qt::Key_F5);
    QCOMPARE(pull->property("asked").toInt(), 1);
    pull->setProperty("refreshing", false);

    // The drag presses at (200, 100) and makes 20 moves of `distance / 20` pixels, 10 ms apart.
    // For 400 that is 20 px steps; for 40 it is 2 px steps. The integer division drops any
    // remainder.
    auto drag = [&](int distance) {
      QPoint at(200, 100);
      QTest::mousePress(s.window.get(), Qt::LeftButton, {}, at);
      for (int i = 0; i < 20; ++i) {
        at.ry() += distance / 20;
        QTest::mouseMove(s.window.get(), at, 10);
      }
      QTest::mouseRelease(s.window.get(), Qt::LeftButton, {}, at, 10);
    };
    drag(400);
    QCOMPARE(pull->property("asked").toInt(), 2);
    // After the long pull, the list is polled until it settles back at its top.
    QTRY_COMPARE(s.find("list")->property("contentY").toReal(), 0.0);
    drag(40);
    QCOMPARE(pull->property("asked").toInt(), 2);
  }

  // The skeleton row's lower bar is 55 % of the window but never wider than its row; an info
  // row shows outside text as it is and "-" for nothing.
  void skeletonRowAndInfoRow() {
    Scene s(1200,
            "Column { width: 300\n"
            "  SkeletonRow { objectName: 'row'; width: 300 }\n"
            "  SkeletonRow { objectName: 'wideRow'; width: 1000 }\n"
            "  InfoRow { objectName: 'empty'; width: 300; label: 'Lot'; value: '' }\n"
            "  InfoRow { objectName: 'markup'; width: 300; label: 'Remark'; value: '<b>x</b>' } }");
    QVERIFY2(s.window, qPrintable(s.warnings.join('\n')));
    auto lowerBar = [&](const char* row) {
      return itemNamed(s.find(row), QStringLiteral("skeletonLowerBar"))->width();
    };
    // At 55 % of the 1200 window, the bar would be 660. The 300-wide row caps it at 300 − 24 =
    // 276, while the 1000-wide row leaves it at 660.
    QCOMPARE(lowerBar("row"), 300.0 - 24);
    QCOMPARE(lowerBar("wideRow"), 0.55 * 1200);
    auto value = [&](const char* row) {
      return itemNamed(s.find(row), QStringLiteral("infoValue"));
    };
    // An empty value shows "-". Markup is kept as literal characters because the value's text
    // format is plain text.
    QCOMPARE(value("empty")->property("text").toString(), QStringLiteral("-"));
    QCOMPARE(value("markup")->property("text").toString(), QStringLiteral("<b>x</b>"));
    QCOMPARE(value("markup")->property("textFormat").toInt(), int(Qt::PlainText));
  }

  // The shimmer runs only while a skeleton is shown: a loaded page that keeps its skeleton
  // hidden lets it rest, showing it again starts it, and the last box going stops it.
  void shimmerRunsWhileASkeletonShows() {
    Scene s(600,
            "property bool loading: true\n"
            "Column { objectName: 'skeletons'; width: 300; visible: window.loading\n"
            "  SkeletonRow { width: 300 }\n  SkeletonCard { width: 300 } }");
    QVERIFY2(s.window, qPrintable(s.warnings.join('\n')));
    // The clock is the ShimmerClock singleton of the Tarvolt 1.0 module, fetched from this scene's
    // engine.
    auto* clock =
        s.engine.singletonInstance<ShimmerClock*>(qmlTypeId("Tarvolt", 1, 0, "ShimmerClock"));
    QVERIFY(clock);
    QVERIFY(clock->running());
    // Hiding the column of skeletons stops the clock and showing it restarts it. Deleting the
    // column outright stops it as well.
    s.window->setProperty("loading", false);
    QVERIFY(!clock->running());
    s.window->setProperty("loading", true);
    QVERIFY(clock->running());
    delete s.find("skeletons");
    QVERIFY(!clock->running());
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join('\n')));
  }

  // The not-found page's button leads to the home branch wherever the location was.
  void notFoundGoesHome_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("pushed");
    // A top-level unknown path, an unknown path deep under a known branch, and an unknown page
    // pushed above the current one.
    QTest::newRow("top level") << "/nowhere" << false;
    QTest::newRow("deep") << "/wms/asn/nowhere/7" << false;
    QTest::newRow("pushed above a page") << "/bogus" << true;
  }
  void notFoundGoesHome() {
    QFETCH(QString, from);
    QFETCH(bool, pushed);
    // This case builds a MainWindow rather than a Scene, so it registers the ThemeController
    // itself, as Scene does.
    ScopedTestRegistry registry;
    registry->registerSingleton(std::make_unique<ThemeController>(
        std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
    Router r;
    AppRouter& router = r.router;
    if (pushed)
      router.push(from);
    else
      router.go(from);
    MainWindow main(router);
    QVERIFY(main.window);
    QQuickItem* home = nullptr;
    // Polls until the not-found page's `backToHome` button exists.
    QVERIFY(QTest::qWaitFor(
        [&] {
          home = itemNamed(main.window->contentItem(), QStringLiteral("backToHome"), true);
          return home != nullptr;
        },
        kWaitMs));
    QVERIFY(waitForStackIdle(main.window));  // the page's slide is over
    click(home);
    // The location is polled until the click's navigation reaches `/`.
    QTRY_COMPARE(router.location(), QStringLiteral("/"));
  }

  // A text cut short shows its whole text in a tool tip while the pointer rests on it; one that
  // fits shows none: a text with its tip, a table cell and a status tag (the last two make their
  // tip only once they are cut).
  void elidedTextShowsItsWholeTextOnHover_data() {
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tip");
    // Only the plain text needs `elide` and an ElisionTip added; the cell and the tag are given
    // none. Each snippet opens an element that the test body closes.
    const QByteArray text = "Text { elide: Text.ElideRight\n    ElisionTip {}\n    ";
    const QByteArray cell = "TableCellText { ";
    const QByteArray tag = "StatusTag { ";
    QTest::newRow("text, cut") << text << 60 << true;
    QTest::newRow("text, fits") << text << 600 << false;
    QTest::newRow("table cell, cut") << cell << 60 << true;
    QTest::newRow("table cell, fits") << cell << 600 << false;
    QTest::newRow("status tag, cut") << tag << 60 << true;
    QTest::newRow("status tag, fits") << tag << 600 << false;
  }
  void elidedTextShowsItsWholeTextOnHover() {
    QFETCH(QByteArray, item);
    QFETCH(int, width);
    QFETCH(bool, tip);
    // For the tag row cut short this gives `StatusTag { objectName: 'label'; width: 60; text:
    // 'Finish picking of the whole wave' }`.
    Scene scene(800, "  " + item + "objectName: 'label'; width: " + QByteArray::number(width) +
                         "; text: 'Finish picking of the whole wave' }");
    QVERIFY(scene.window);
    QQuickItem* label = scene.find("label");
    QVERIFY(QTest::qWaitForWindowExposed(scene.window.get(), kWaitMs));
    QTest::mouseMove(scene.window.get(), label->mapToScene({5, 5}).toPoint());
    // The shown tool tip, wherever it was made.
    const auto shown = [&scene]() -> QObject* {
      // Every object of the engine is searched for a visible QQuickToolTip, since the tip need not
      // be a child of the label.
      for (QObject* object : scene.engine.findChildren<QObject*>())
        if (object->inherits("QQuickToolTip") && object->property("visible").toBool())
          return object;
      return nullptr;
    };
    if (tip) {
      QTRY_VERIFY(shown());
      QCOMPARE(shown()->property("text").toString(), QString("Finish picking of the whole wave"));
      // It belongs to the text under the pointer.
      const auto* owner = shown()->property("parent").value<QQuickItem*>();
      QVERIFY(owner && (owner == label || label->isAncestorOf(owner)));
    } else {
      // A fixed wait gives any tip time to appear before the test asserts that none did.
      QTest::qWait(700);
      QVERIFY(!shown());
    }
    QVERIFY2(scene.warnings.isEmpty(), qPrintable(scene.warnings.join('\n')));
  }

  // Enter taps an interactive card only when the card itself has the focus: Enter in a field
  // inside a card (a scan, a count) neither taps it nor runs its ripple, interactive or not.
  void cardTakesEnterOnlyForItself_data() {
    QTest::addColumn<bool>("interactive");
    QTest::newRow("plain card") << false;
    QTest::newRow("interactive card") << true;
  }
  void cardTakesEnterOnlyForItself() {
    QFETCH(bool, interactive);
    Scene scene(800,
                "  property int taps: 0\n"
                "  OrvaneCard { objectName: 'card'; width: 400; height: 200; interactive: " +
                    QByteArray(interactive ? "true" : "false") +
                    "\n    onTapped: window.taps++\n"
                    "    TextField { objectName: 'field'; width: 200 } }");
    QVERIFY(scene.window);
    scene.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(scene.window.get(), kWaitMs));
    QQuickItem* field = scene.find("field");
    QQuickItem* ripple = scene.find("cardRipple");
    QVERIFY(field && ripple);
    // With the field holding the focus, Return and Space must neither tap the card nor start its
    // ripple, whose width stays 0.
    field->forceActiveFocus();
    QTest::keyClick(scene.window.get(), Qt::Key_Return);
    QTest::keyClick(scene.window.get(), Qt::Key_Space);
    QTest::qWait(50);
    QCOMPARE(scene.window->property("taps").toInt(), 0);
    QCOMPARE(ripple->width(), 0.0);

    // With the card itself focused, Return taps it once when it is interactive and not at all when
    // it is plain.
    scene.find("card")->forceActiveFocus();
    QTest::keyClick(scene.window.get(), Qt::Key_Return);
    QCOMPARE(scene.window->property("taps").toInt(), interactive ? 1 : 0);
    QVERIFY2(scene.warnings.isEmpty(), qPrintable(scene.warnings.join('\n')));
  }
};

// QTEST_MAIN supplies `main`, which creates the application object and runs every private slot of
// TestPageFrames.
QTEST_MAIN(TestPageFrames)
#include "tst_page_frames.moc"
