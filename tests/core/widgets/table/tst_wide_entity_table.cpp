#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "app/app_entry.h"
#include "core/themes/theme_controller.h"
#include "core/widgets/table/wide_entity_table_controller.h"
#include "l10n/s.h"
#include "support/app/click_item.h"
#include "support/app/item_search.h"
#include "support/table/stock_line_rows.h"
#include "support/test_registry.h"
#include "support/themes/fake_brightness_source.h"

namespace {

// A 1280 x 720 window filled by a wide table of 57 stock lines, in the light theme, with
// `declared` added to the table's declaration; QML warnings are collected.
struct Scene {
  explicit Scene(const QByteArray& declared = {}) {
    registry->registerSingleton(std::make_unique<ThemeController>(
        std::make_unique<FakeBrightnessSource>(), std::chrono::milliseconds(0)));
    theme = &registry->get<ThemeController>();
    theme->apply(Brightness::Light, kDefaultSeedColor);
    app_entry::prepareEngine(engine);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [this](const QList<QQmlError>& list) {
      for (const QQmlError& e : list) warnings << e.toString();
    });
    showStockLines(source, makeStockLines(57));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport QtQuick.Controls\nimport TarvoltStyle\nimport Tarvolt\n"
        "ApplicationWindow {\n width: 1280; height: 720; visible: true\n"
        " WideEntityTable { objectName: 'table'; anchors.fill: parent; title: 'Stock lines';\n"
        "  searchHint: 'Code / name'; tappableRows: true\n" +
            declared + "}\n}\n",
        QUrl(QStringLiteral("qrc:/scene.qml")));
    window.reset(qobject_cast<QQuickWindow*>(component.create()));
    if (!window) {
      qWarning() << component.errorString();
      return;
    }
    table = find("table");
    table->setProperty("source", QVariant::fromValue(&source));
    controller = table->property("controller").value<WideEntityTableController*>();
  }
  QQuickItem* find(const QString& name) const {
    return itemNamed(window->contentItem(), name, true);
  }
  QString text(const QString& name) const { return find(name)->property("text").toString(); }
  void click(const QString& name) const {
    QVERIFY2(find(name), qPrintable(name));
    click(find(name));
  }
  void click(QQuickItem* item) const { clickItem(item); }
  ScopedTestRegistry registry;
  ThemeController* theme = nullptr;
  EntityTableSource source;
  QQmlEngine engine;
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* table = nullptr;
  WideEntityTableController* controller = nullptr;
  QStringList warnings;
};

// The texts drawn below `item` (items with a text format) that may read their text as markup.
QStringList markupTexts(QQuickItem* item) {
  QStringList found;
  for (QQuickItem* child : item->childItems()) {
    const QVariant format = child->property("textFormat");
    if (format.isValid() && format.toInt() != 0 /* Text.PlainText */)
      found << child->property("text").toString();
    found << markupTexts(child);
  }
  return found;
}

void saveShot(QQuickWindow* window, const QString& name) {
  const QString dir = qEnvironmentVariable("TARVOLT_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  QVERIFY(window->grabWindow().save(dir + QLatin1Char('/') + name));
}

}  // namespace

// The wide table as drawn at 1280 x 720: the toolbar's total, pages of the height's size, the
// pager, sorting by a heading, the filter popup and its chips, the empty view and row taps.
class TestWideEntityTable : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { S::load(QStringLiteral("zh_CN")); }

  void drawsInBothThemes() {
    Scene s;
    QVERIFY2(s.window, qPrintable(s.warnings.join(u'\n')));
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    QTest::qWait(50);
    saveShot(s.window.get(), QStringLiteral("wide_table_light.png"));
    s.theme->apply(Brightness::Dark, kDefaultSeedColor);
    QTRY_VERIFY(!s.theme->animating());
    S::load(QStringLiteral("en_US"));
    QTest::qWait(50);
    saveShot(s.window.get(), QStringLiteral("wide_table_dark_en.png"));
    QCOMPARE(s.text("pageRange"), QStringLiteral("1–10 of 57"));
    QCOMPARE(s.text("toolbarTotal"), QStringLiteral("57 items"));
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }

  // 720 high leaves room for pages of 10; the pager moves through them; a heading sorts and
  // returns to the first page.
  void pagesAndSorting() {
    Scene s;
    QVERIFY(s.window);
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    QCOMPARE(s.text("toolbarTotal"), QStringLiteral("共 57 条"));
    QCOMPARE(s.controller->pageSize(), 10);
    QVERIFY(s.find("tableRow9"));
    QVERIFY(!s.find("tableRow10"));
    QCOMPARE(s.text("pageRange"), QStringLiteral("第 1–10 条，共 57 条"));
    QVERIFY(!s.find("previousPage")->isEnabled());

    s.click("lastPage");
    QCOMPARE(s.text("pageRange"), QStringLiteral("第 51–57 条，共 57 条"));
    QVERIFY(!s.find("nextPage")->isEnabled());
    QTRY_VERIFY(!s.find("tableRow7"));
    s.click("previousPage");
    QCOMPARE(s.controller->pageIndex(), 4);

    QQuickItem* qtyHeading = s.find("heading4");
    QVERIFY(qtyHeading);
    s.click(itemNamed(qtyHeading, QStringLiteral("sortArea")));
    QCOMPARE(s.controller->sortColumn(), 4);
    QCOMPARE(s.controller->pageIndex(), 0);
    QVERIFY(s.warnings.isEmpty());
  }

  // The funnel opens the values of the column, drawn as plain text; a tick filters at once and
  // shows a chip, and the list stays where it opened; the confirm entry closes the popup. A search
  // that leaves nothing shows the empty view under the toolbar, whose total and chip stay; deleting
  // the chip and the search brings rows back.
  void filterPopupChipsAndEmptyView() {
    Scene s;
    QVERIFY(s.window);
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    QQuickItem* funnel = itemNamed(s.find("heading2"), QStringLiteral("filterFunnel"));
    QVERIFY(funnel);
    s.click(funnel);
    QTRY_VERIFY(s.find("filterValue2"));
    QCOMPARE(s.text("filterValue0"), QStringLiteral("-"));
    // The values are the rows' text: none is read as markup.
    QCOMPARE(markupTexts(s.find("filterValue2")), QStringList());
    auto placeOf = [&](const char* name) { return s.find(name)->mapToScene(QPointF(0, 0)); };
    const QPointF opened = placeOf("filterValueList");
    s.click("filterValue2");  // "done"
    QTRY_VERIFY(s.find("filterChip0"));
    QTest::qWait(50);
    QCOMPARE(placeOf("filterValueList"), opened);
    QCOMPARE(s.controller->filterSet(2), QStringList{"done"});
    saveShot(s.window.get(), QStringLiteral("wide_table_filter_popup.png"));
    s.click("filterConfirm");
    QTRY_VERIFY(!s.find("filterValueList"));
    const int done = s.controller->shownCount();
    QVERIFY(done > 0 && done < 57);
    saveShot(s.window.get(), QStringLiteral("wide_table_filtered.png"));

    s.click("toolbarSearch");
    for (QChar c : QStringLiteral("no such line")) QTest::keyClick(s.window.get(), c.toLatin1());
    QTRY_VERIFY(s.find("emptyView"));
    QVERIFY(!s.find("tableArea"));
    QCOMPARE(s.text("toolbarTotal"), QStringLiteral("共 57 条"));
    QVERIFY(s.find("filterChip0"));

    s.click("chipDelete");
    QTRY_VERIFY(!s.find("filterChip0"));
    s.find("toolbarSearch")->setProperty("text", QString());
    QTRY_VERIFY(s.find("tableArea"));
    QCOMPARE(s.controller->shownCount(), 57);
    QVERIFY(s.warnings.isEmpty());
  }

  // A column given a component of its own draws every cell of it with that component, told its
  // column, row and text; the other columns keep the plain cell.
  void columnsDrawnApart() {
    Scene s(
        "columnDelegates: [null, ownCell]\n"
        "Component { id: ownCell; Text { property int column; property int row;\n"
        "  objectName: 'own' + row } }\n");
    QVERIFY2(s.window, qPrintable(s.warnings.join(u'\n')));
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    const auto ownCells = [&s] {
      QList<QQuickItem*> found;
      for (int row = 0; row < 57; ++row)
        if (QQuickItem* cell = s.find(QStringLiteral("own%1").arg(row))) found << cell;
      return found;
    };
    QTRY_COMPARE(ownCells().size(), 10);
    for (QQuickItem* cell : ownCells()) {
      QCOMPARE(cell->property("column").toInt(), 1);
      QVERIFY(!cell->property("text").toString().isEmpty());
    }
    // Every other column of a row keeps the plain cell (a cell is told its column and text; the
    // plain one is not named as the column's own cells are).
    const std::function<int(QQuickItem*)> plainCells = [&](QQuickItem* item) {
      int count = 0;
      for (QQuickItem* child : item->childItems()) {
        const QVariant column = child->property("column");
        const bool cell = column.isValid() && child->property("text").isValid();
        if (cell && column.toInt() != 1 && !child->objectName().startsWith(u"own")) ++count;
        count += plainCells(child);
      }
      return count;
    };
    QCOMPARE(plainCells(s.find("tableRow0")), s.controller->columns()->rowCount() - 1);
    QVERIFY2(s.warnings.isEmpty(), qPrintable(s.warnings.join(u'\n')));
  }

  // A tap on a row reports its index in the page's list, also on a later, sorted page.
  void rowTapReportsTheSourceRow() {
    Scene s;
    QVERIFY(s.window);
    QVERIFY(QTest::qWaitForWindowExposed(s.window.get(), kWaitMs));
    s.controller->tapHeading(1);
    s.controller->showPage(2);
    QSignalSpy tapped(s.table, SIGNAL(rowTapped(int)));
    QTRY_VERIFY(s.find("tableRow3"));
    s.click("tableRow3");
    QCOMPARE(tapped.count(), 1);
    QCOMPARE(tapped.first().first().toInt(), s.controller->selectedRows().at(23));
  }
};

QTEST_MAIN(TestWideEntityTable)
#include "tst_wide_entity_table.moc"
