// Prints what the wide table's row selection costs against a bare QSortFilterProxyModel doing
// the same filter and sort over the same rows, and what a page switch and a sort cost in the
// controller. Run it from a Release build.
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/widgets/table/entity_table_rules.h"
#include "core/widgets/table/wide_entity_table_controller.h"
#include "support/table/stock_line_rows.h"

namespace {

// Column indexes shared by both sides of the comparison; they match StockLineModel's columns: 1
// name, 2 status, 4 quantity.
constexpr int kStatus = 2, kName = 1, kQty = 4;

// The stock lines as a plain table model: display texts, the quantity as a number.
class StockLineModel : public QAbstractTableModel {
 public:
  // The model keeps a reference to `lines`, so the list must outlive it; in compare() the local
  // list does.
  explicit StockLineModel(const QList<StockLine>& lines) : lines_(lines) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(lines_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 5;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    const StockLine& l = lines_.at(index.row());
    switch (index.column()) {
      case 0:
        return l.code;
      case 1:
        return l.name;
      case 2:
        return l.status;
      case 3:
        // The zone column is the first character of the code.
        return l.code.left(1);
      default:
        // Column 4 yields the quantity as a number, so the proxy sorts it numerically; an unknown
        // quantity gives an invalid QVariant.
        return l.qty ? QVariant(*l.qty) : QVariant();
    }
  }

 private:
  const QList<StockLine>& lines_;
};

// Median of `runs` timings of `work`, in milliseconds.
double medianMs(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  // With 7 runs the sorted index is 3, the middle timing; with an even count this takes the upper
  // of the two middle ones.
  return times[times.size() / 2];
}

void compare(int count) {
  const QList<StockLine> lines = makeStockLines(count);
  const EntityRows<StockLine> rows(lines, stockLineColumns(), &stockLineMatches);
  const QMap<int, QStringList> filters{{kStatus, {QStringLiteral("done")}}};
  const QString query = QStringLiteral("pallet");

  int tableCount = 0;
  const double table = medianMs(7, [&] {
    // Each run selects from all rows again, filtering status "done", searching "pallet" and
    // sorting by name.
    tableCount = int(EntityTableRules::selectRows(rows, filters, query, kName, true).size());
  });

  StockLineModel model(lines);
  int proxyCount = 0;
  const double proxy = medianMs(7, [&] {
    // Both proxies are built inside the timed work, so each run pays for setup, filtering and
    // sorting, as selectRows does on every call.
    QSortFilterProxyModel byStatus;
    byStatus.setSourceModel(&model);
    byStatus.setFilterKeyColumn(kStatus);
    byStatus.setFilterRegularExpression(QRegularExpression(QStringLiteral("^done$")));
    QSortFilterProxyModel byQuery;
    byQuery.setSourceModel(&byStatus);
    // Key column -1 lets the fixed-string query match any column, case-insensitively.
    byQuery.setFilterKeyColumn(-1);
    byQuery.setFilterCaseSensitivity(Qt::CaseInsensitive);
    byQuery.setFilterFixedString(query);
    byQuery.sort(kName, Qt::AscendingOrder);
    proxyCount = byQuery.rowCount();
  });
  std::printf(
      "%7d rows, query + filter + sort: table %8.2f ms, proxy %8.2f ms, ratio %.2f (%d / %d "
      "rows)\n",
      count, table, proxy, table / proxy, tableCount, proxyCount);
}

void controllerFrames(int count) {
  EntityTableSource source;
  showStockLines(source, makeStockLines(count));
  WideEntityTableController controller;
  controller.setSource(&source);
  controller.setAvailableWidth(1280);
  // A height of 3000 fits pages of 50, so choosePageSize(50) takes effect rather than falling back
  // to a smaller offered size.
  controller.setAvailableHeight(3000);
  controller.choosePageSize(50);
  int page = 0;
  // Pages 1 to 21 are shown in turn; even 10000 rows make 200 pages of 50, so every run switches
  // to a new page.
  const double pageSwitch = medianMs(21, [&] { controller.showPage(++page); });
  // Tapping the same heading flips the direction each time, so every run sorts again.
  const double sort = medianMs(21, [&] { controller.tapHeading(kQty); });
  // Starting from "a" makes each run switch between "a" and "ta", so every run changes the query.
  controller.setQuery(QStringLiteral("a"));
  const double search = medianMs(21, [&] {
    controller.setQuery(controller.query() == QStringLiteral("a") ? QStringLiteral("ta")
                                                                  : QStringLiteral("a"));
  });
  std::printf(
      "%7d rows, controller (pages of 50): page switch %.3f ms, sort %.3f ms, search %.3f ms\n",
      count, pageSwitch, sort, search);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  for (int count : {10000, 100000}) compare(count);
  for (int count : {10000, 100000}) controllerFrames(count);
  return 0;
}
