#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <limits>

#include "core/widgets/table/entity_table_rules.h"
#include "core/widgets/table/wide_entity_table_controller.h"
#include "l10n/s.h"
#include "support/table/stock_line_rows.h"

using Filters = QMap<int, QStringList>;
Q_DECLARE_METATYPE(Filters)

namespace {

constexpr int kCode = 0, kName = 1, kStatus = 2, kZone = 3, kQty = 4;

// A table of the given lines whose texts are 7 pixels a character, at a height that shows
// pages of 10.
struct Table {
  explicit Table(QList<StockLine> lines = makeStockLines(57), qreal height = 800)
      : controller([](const QString& text, bool) { return 7.0 * text.size(); }) {
    showStockLines(source, std::move(lines));
    controller.setSource(&source);
    controller.setAvailableWidth(1200);
    controller.setAvailableHeight(height);
  }
  // The codes of the rows shown, all pages.
  QStringList codes() const {
    QStringList out;
    for (int row : controller.selectedRows()) out << source.rows()->cellText(row, kCode);
    return out;
  }
  // The first cells of the page shown.
  QStringList pageCodes() {
    QStringList out;
    TableItemsModel& rows = *controller.pageRows();
    for (int i = 0; i < rows.count(); ++i)
      out << rows.item(i).at(WideEntityTableController::Cells).toStringList().at(kCode);
    return out;
  }
  EntityTableSource source;
  WideEntityTableController controller;
};

StockLine line(const QString& code, const QString& status = {}, std::optional<int> qty = {}) {
  return {code, QStringLiteral("name ") + code, status, qty};
}

}  // namespace

// The wide table's decisions: which rows show in which order, how many a page holds, which page
// shows after a change, what the filter popup and chips offer, and how wide the columns are.
class TestWideEntityTableController : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { S::load(QStringLiteral("zh_CN")); }

  void pageSizeFitsTheHeight_data() {
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("shown");
    QTest::newRow("800: 13 fit") << 800.0 << QList<int>{10} << 10;
    QTest::newRow("1200: 21 fit") << 1200.0 << QList<int>{10, 20} << 20;
    QTest::newRow("3000: 55 fit") << 3000.0 << QList<int>{10, 20, 50} << 20;
    QTest::newRow("400: 5 fit") << 400.0 << QList<int>{5} << 5;
    QTest::newRow("150: none fit") << 150.0 << QList<int>{1} << 1;
    QTest::newRow("not laid out yet") << 0.0 << QList<int>{1} << 1;
  }
  // The chosen 20 shows where it fits; else the largest size offered.
  void pageSizeFitsTheHeight() {
    QFETCH(qreal, height);
    QFETCH(QList<int>, offered);
    QFETCH(int, shown);
    Table t(makeStockLines(57), height);
    QCOMPARE(t.controller.offeredPageSizes(), offered);
    QCOMPARE(t.controller.pageSize(), shown);
    QCOMPARE(t.controller.pageRows()->count(), shown);
    QCOMPARE(t.controller.rowsPerPage(), 20);
  }

  // The choice is kept while the window is too short for it and returns when it grows. A
  // choice smaller than every size offered later shows the smallest one offered, never a size
  // the footer does not offer.
  void chosenSizeSurvivesShrinkAndRegrow() {
    Table t(makeStockLines(57), 3000);
    t.controller.choosePageSize(50);
    QCOMPARE(t.controller.pageRows()->count(), 50);
    t.controller.setAvailableHeight(1200);
    QCOMPARE(t.controller.pageSize(), 20);
    t.controller.setAvailableHeight(800);
    QCOMPARE(t.controller.pageSize(), 10);
    t.controller.setAvailableHeight(3000);
    QCOMPARE(t.controller.pageSize(), 50);

    t.controller.setAvailableHeight(400);
    t.controller.choosePageSize(5);
    QCOMPARE(t.controller.pageSize(), 5);
    t.controller.setAvailableHeight(1200);
    QCOMPARE(t.controller.offeredPageSizes(), (QList<int>{10, 20}));
    QCOMPARE(t.controller.pageSize(), 10);
    t.controller.choosePageSize(0);
    QCOMPARE(t.controller.rowsPerPage(), 20);
  }

  void rowSelection_data() {
    QTest::addColumn<Filters>("filters");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("nothing chosen: all, in list order")
        << Filters{} << QString() << QStringList{"A1", "B2", "C3", "A4", "B5"};
    QTest::newRow("two values of one column: either")
        << Filters{{kStatus, {"open", "done"}}} << QString() << QStringList{"A1", "B2", "A4", "B5"};
    QTest::newRow("values in two columns: both")
        << Filters{{kStatus, {"open", "done"}}, {kZone, {"A"}}} << QString()
        << QStringList{"A1", "A4"};
    QTest::newRow("empty value chosen")
        << Filters{{kStatus, {""}}} << QString() << QStringList{"C3"};
    QTest::newRow("an emptied set filters nothing")
        << Filters{{kStatus, {}}} << QString() << QStringList{"A1", "B2", "C3", "A4", "B5"};
    QTest::newRow("query trimmed, without case")
        << Filters{} << QStringLiteral("  NAME b ") << QStringList{"B2", "B5"};
    QTest::newRow("query of spaces: all")
        << Filters{} << QStringLiteral("   ") << QStringList{"A1", "B2", "C3", "A4", "B5"};
    QTest::newRow("filter and query")
        << Filters{{kStatus, {"open"}}} << QStringLiteral("b") << QStringList{"B5"};
    QTest::newRow("nothing matches")
        << Filters{{kZone, {"A"}}} << QStringLiteral("b") << QStringList{};
  }
  void rowSelection() {
    QFETCH(Filters, filters);
    QFETCH(QString, query);
    QFETCH(QStringList, codes);
    const EntityRows<StockLine> rows({line("A1", "open"), line("B2", "done"), line("C3"),
                                      line("A4", "done"), line("B5", "open")},
                                     stockLineColumns(), &stockLineMatches);
    QStringList got;
    for (int row : EntityTableRules::selectRows(rows, filters, query, -1, true))
      got << rows.cellText(row, kCode);
    QCOMPARE(got, codes);
  }

  // The matcher is handed the query trimmed and in lower case, and is not asked for a blank one.
  void matcherGetsTheLoweredQuery() {
    QStringList asked;
    const EntityRows<StockLine> rows({line("A1")}, stockLineColumns(),
                                     [&asked](const StockLine&, const QString& q) {
                                       asked << q;
                                       return true;
                                     });
    EntityTableRules::selectRows(rows, {}, QStringLiteral("  PaLLet "), -1, true);
    EntityTableRules::selectRows(rows, {}, QStringLiteral("  "), -1, true);
    QCOMPARE(asked, QStringList{"pallet"});
  }

  void sortKeysOrder_data() {
    QTest::addColumn<EntitySortKey>("before");
    QTest::addColumn<EntitySortKey>("after");
    QTest::newRow("null before a number") << EntitySortKey() << EntitySortKey(-5);
    QTest::newRow("NaN counts as null") << EntitySortKey(std::nan("")) << EntitySortKey(-1e300);
    QTest::newRow("invalid time counts as null") << EntitySortKey(QDateTime()) << EntitySortKey(0);
    QTest::newRow("whole before real") << EntitySortKey(2) << EntitySortKey(2.5);
    QTest::newRow("large whole numbers exactly")
        << EntitySortKey(qint64(9007199254740992)) << EntitySortKey(qint64(9007199254740993));
    QTest::newRow("numbers before texts")
        << EntitySortKey(1000) << EntitySortKey(QStringLiteral("1"));
    QTest::newRow("texts by code unit")
        << EntitySortKey(QStringLiteral("Z")) << EntitySortKey(QStringLiteral("a"));
  }
  void sortKeysOrder() {
    QFETCH(EntitySortKey, before);
    QFETCH(EntitySortKey, after);
    QVERIFY(EntitySortKey::compare(before, after) < 0);
    QVERIFY(EntitySortKey::compare(after, before) > 0);
    QCOMPARE(EntitySortKey::compare(before, before), 0);
  }

  // Tapping the sort column flips it; another column starts ascending. Unknown quantities sort
  // first ascending and last descending; equal keys keep their list order.
  void sortCycle() {
    Table t({line("A1", "x", 5), line("B2", "x"), line("C3", "x", 2), line("D4", "x", 5),
             line("E5", "x")});
    t.controller.tapHeading(kQty);
    QVERIFY(t.controller.sortAscending());
    QCOMPARE(t.codes(), (QStringList{"B2", "E5", "C3", "A1", "D4"}));
    t.controller.tapHeading(kQty);
    QVERIFY(!t.controller.sortAscending());
    QCOMPARE(t.codes(), (QStringList{"A1", "D4", "C3", "B2", "E5"}));
    t.controller.tapHeading(kQty);
    QVERIFY(t.controller.sortAscending());
    QCOMPARE(t.codes().first(), QStringLiteral("B2"));

    t.controller.tapHeading(kQty);
    t.controller.tapHeading(kCode);
    QCOMPARE(t.controller.sortColumn(), kCode);
    QVERIFY(t.controller.sortAscending());
    QCOMPARE(t.codes(), (QStringList{"A1", "B2", "C3", "D4", "E5"}));

    // A column without a sort key does nothing.
    t.controller.tapHeading(kZone);
    QCOMPARE(t.controller.sortColumn(), kCode);
    QCOMPARE(t.controller.columns()->item(kCode).at(WideEntityTableController::SortDirection), 1);
    QCOMPARE(t.controller.columns()->item(kQty).at(WideEntityTableController::SortDirection), 0);
  }

  void firstPageAfterKeyChange_data() {
    QTest::addColumn<std::function<void(WideEntityTableController&)>>("change");
    QTest::addColumn<bool>("toFirst");
    using C = WideEntityTableController;
    QTest::newRow("query") << std::function([](C& c) { c.setQuery(QStringLiteral("a")); }) << true;
    QTest::newRow("filter value") << std::function([](C& c) { c.toggleFilterValue(kZone, "A"); })
                                  << true;
    QTest::newRow("sort column") << std::function([](C& c) { c.tapHeading(kName); }) << true;
    QTest::newRow("sort direction") << std::function([](C& c) {
      c.tapHeading(kCode);
      c.showPage(2);
      c.tapHeading(kCode);
    }) << true;
    QTest::newRow("page size chosen") << std::function([](C& c) {
      c.setAvailableHeight(1200);
      c.showPage(2);
      c.choosePageSize(10);
    }) << true;
    QTest::newRow("page size from the height")
        << std::function([](C& c) { c.setAvailableHeight(400); }) << true;
    QTest::newRow("same query again, padded") << std::function([](C& c) {
      c.setQuery(QString());
      c.setQuery(QStringLiteral("  "));
    }) << false;
    QTest::newRow("height with the same page size")
        << std::function([](C& c) { c.setAvailableHeight(820); }) << false;
    QTest::newRow("width") << std::function([](C& c) { c.setAvailableWidth(900); }) << false;
  }
  void firstPageAfterKeyChange() {
    QFETCH(std::function<void(WideEntityTableController&)>, change);
    QFETCH(bool, toFirst);
    Table t;
    t.controller.showPage(2);
    QCOMPARE(t.controller.pageIndex(), 2);
    change(t.controller);
    QCOMPARE(t.controller.pageIndex() == 0, toFirst);
  }

  // A new row list keeps the search, sort, size, filters and page; when it no longer reaches
  // the page shown, the last page it has shows (not an empty page past the end).
  void newRowsKeepStateAndClampThePage() {
    Table t(makeStockLines(25));
    t.controller.tapHeading(kCode);
    t.controller.showPage(2);
    QCOMPARE(t.controller.firstRowNumber(), 21);
    QCOMPARE(t.controller.lastRowNumber(), 25);

    QSignalSpy reset(t.controller.pageRows(), &QAbstractItemModel::modelReset);
    showStockLines(t.source, makeStockLines(24));
    QCOMPARE(t.controller.pageIndex(), 2);
    QCOMPARE(t.controller.lastRowNumber(), 24);

    showStockLines(t.source, makeStockLines(20));
    QCOMPARE(t.controller.pageIndex(), 1);
    QCOMPARE(t.controller.pageCount(), 2);
    QCOMPARE(t.controller.firstRowNumber(), 11);
    QCOMPARE(t.controller.lastRowNumber(), 20);
    QCOMPARE(t.pageCodes().size(), 10);
    QCOMPARE(t.controller.sortColumn(), kCode);
    QCOMPARE(reset.count(), 0);

    showStockLines(t.source, {});
    QCOMPARE(t.controller.pageIndex(), 0);
    QCOMPARE(t.controller.firstRowNumber(), 0);
    QCOMPARE(t.controller.pageRows()->count(), 0);
  }

  // The popup lists the values of all rows, also those other filters hide, once each and in
  // code-unit order, the empty value as "-"; chosen values are ticked.
  void filterPopupValuesFromAllRows() {
    Table t;
    t.controller.toggleFilterValue(kZone, QStringLiteral("B"));
    t.controller.toggleFilterValue(kStatus, QStringLiteral("done"));
    t.controller.openFilter(kStatus);
    TableItemsModel& values = *t.controller.filterValues();
    QStringList texts;
    QList<bool> ticked;
    for (int i = 0; i < values.count(); ++i) {
      texts << values.item(i).at(WideEntityTableController::ValueText).toString();
      ticked << values.item(i).at(WideEntityTableController::Ticked).toBool();
    }
    QCOMPARE(texts, (QStringList{"-", "cancelled", "done", "draft", "packed", "picked"}));
    QCOMPARE(ticked, (QList<bool>{false, false, true, false, false, false}));

    // A column that does not filter offers nothing.
    t.controller.openFilter(kQty);
    QCOMPARE(values.count(), 0);
  }

  // Filters and a search that leave nothing: no rows, but the total of all rows and the chips
  // stay (in the order chosen, column by column), so the filters can be taken off again.
  void nothingMatchingKeepsTotalAndChips() {
    Table t;
    t.controller.toggleFilterValue(kZone, QStringLiteral("C"));
    t.controller.toggleFilterValue(kStatus, QStringLiteral(""));
    t.controller.toggleFilterValue(kZone, QStringLiteral("A"));
    t.controller.setQuery(QStringLiteral("no such line"));
    QCOMPARE(t.controller.shownCount(), 0);
    QCOMPARE(t.controller.totalCount(), 57);
    QCOMPARE(t.controller.pageRows()->count(), 0);
    QVERIFY(t.controller.hasActiveFilters());
    TableItemsModel& chips = *t.controller.chips();
    QStringList texts;
    for (int i = 0; i < chips.count(); ++i)
      texts << chips.item(i).at(WideEntityTableController::ChipText).toString();
    QCOMPARE(texts, (QStringList{"Status: -", "Zone: C", "Zone: A"}));
    QVERIFY(
        t.controller.columns()->item(kZone).at(WideEntityTableController::FilterActive).toBool());

    t.controller.setQuery(QString());
    t.controller.removeFilterValue(kStatus, QString());
    t.controller.removeFilterValue(kZone, QStringLiteral("C"));
    QCOMPARE(chips.count(), 1);
    for (const QString& code : t.codes()) QVERIFY(code.startsWith(u'A'));
    t.controller.removeFilterValue(kZone, QStringLiteral("A"));
    QVERIFY(!t.controller.hasActiveFilters());
    QCOMPARE(t.controller.shownCount(), 57);
  }

  void columnWidths_data() {
    QTest::addColumn<QList<EntityColumnInfo>>("columns");
    QTest::addColumn<QList<qreal>>("content");
    QTest::addColumn<QList<qreal>>("least");
    QTest::addColumn<qreal>("available");
    QTest::addColumn<QList<qreal>>("widths");
    const EntityColumnInfo plain;
    EntityColumnInfo expand;
    expand.expand = true;
    EntityColumnInfo fixed;
    fixed.width = 96;
    EntityColumnInfo kept;
    kept.keep = true;
    const QList<qreal> anyLeast{56, 56, 56};
    QTest::newRow("content, capped at 280") << QList{plain, plain} << QList<qreal>{100, 400}
                                            << anyLeast << 380.0 << QList<qreal>{100, 280};
    QTest::newRow("fixed whatever the content") << QList{fixed, plain} << QList<qreal>{500, 50}
                                                << anyLeast << 1000.0 << QList<qreal>{96, 50};
    QTest::newRow("expanding ones share the spare width")
        << QList{plain, expand, expand} << QList<qreal>{100, 500, 80} << anyLeast << 1000.0
        << QList<qreal>{100, 320 + 250, 80 + 250};
    QTest::newRow("exactly fits") << QList{expand, plain} << QList<qreal>{400, 300} << anyLeast
                                  << 600.0 << QList<qreal>{320, 280};
    // Short of room: the widest give way first, to one common width; a narrower one keeps its
    // own, and the actions (fixed) and the status (kept) never give way.
    QTest::newRow("the widest gives way") << QList{plain, plain, fixed} << QList<qreal>{200, 80}
                                          << anyLeast << 296.0 << QList<qreal>{120, 80, 96};
    QTest::newRow("the wide ones cut to one width")
        << QList{expand, plain, plain} << QList<qreal>{400, 300, 60} << anyLeast << 400.0
        << QList<qreal>{170, 170, 60};
    QTest::newRow("status and actions kept") << QList{expand, kept, fixed} << QList<qreal>{300, 110}
                                             << anyLeast << 400.0 << QList<qreal>{194, 110, 96};
    QTest::newRow("none below its least")
        << QList{plain, plain} << QList<qreal>{200, 200} << QList<qreal>{120, 56} << 200.0
        << QList<qreal>{120, 80};
    // Not even the least widths fit: the room for text (32 of each least width) goes first, in
    // equal shares; then what is left, in proportion. The kept ones stay inside; only kept and
    // fixed columns wider than the table overflow.
    QTest::newRow("below the least")
        << QList{plain, plain, kept, fixed} << QList<qreal>{300, 200, 90} << QList<qreal>{60, 40}
        << 236.0 << QList<qreal>{35, 15, 90, 96};
    QTest::newRow("below the padding and icons")
        << QList{plain, plain, kept, fixed} << QList<qreal>{300, 200, 90} << QList<qreal>{60, 40}
        << 204.0 << QList<qreal>{14, 4, 90, 96};
    QTest::newRow("kept ones wider than the table")
        << QList{plain, kept, fixed} << QList<qreal>{300, 150} << anyLeast << 200.0
        << QList<qreal>{0, 150, 96};
  }
  void columnWidths() {
    QFETCH(QList<EntityColumnInfo>, columns);
    QFETCH(QList<qreal>, content);
    QFETCH(QList<qreal>, least);
    QFETCH(qreal, available);
    QFETCH(QList<qreal>, widths);
    QCOMPARE(EntityTableRules::columnWidths(columns, content, least, available), widths);
  }

  // The published widths: content of the heading and of the page's cells, the spare width to
  // the expanding name column, so the table fills what it is given.
  void publishedColumnsFillTheWidth() {
    Table t;
    TableItemsModel& columns = *t.controller.columns();
    qreal sum = 0;
    for (int c = 0; c < columns.count(); ++c)
      sum += columns.item(c).at(WideEntityTableController::Width).toReal();
    QCOMPARE(sum, 1200.0);
    QCOMPARE(t.controller.tableWidth(), 1200.0);
    // "Zone" (4 characters), a filter funnel and padding: 28 + 22 + 24.
    QCOMPARE(columns.item(kZone).at(WideEntityTableController::Width).toReal(), 74.0);
    // Too narrow for the content: the columns give way, and the table still fits.
    t.controller.setAvailableWidth(200);
    QCOMPARE(t.controller.tableWidth(), 200.0);
  }

  // The models keep Qt's rules through paging, filtering, a new list and a language switch; the
  // column labels follow the language in place.
  void modelsKeepTheRules() {
    Table t;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (QAbstractItemModel* m : {static_cast<QAbstractItemModel*>(t.controller.columns()),
                                  static_cast<QAbstractItemModel*>(t.controller.pageRows()),
                                  static_cast<QAbstractItemModel*>(t.controller.chips()),
                                  static_cast<QAbstractItemModel*>(t.controller.filterValues())})
      testers.push_back(std::make_unique<QAbstractItemModelTester>(
          m, QAbstractItemModelTester::FailureReportingMode::QtTest));
    t.controller.openFilter(kZone);
    t.controller.showPage(5);
    t.controller.toggleFilterValue(kZone, QStringLiteral("D"));
    t.controller.setQuery(QStringLiteral("carton"));
    showStockLines(t.source, makeStockLines(300));
    t.controller.removeFilterValue(kZone, QStringLiteral("D"));
    S::load(QStringLiteral("en_US"));
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(t.controller.pageRows()->roleNames().value(Qt::UserRole + 1), "cells");
  }
};

QTEST_MAIN(TestWideEntityTableController)
#include "tst_wide_entity_table_controller.moc"
