/*
 * Turns a source's rows into what the QML table draws. Each user action or size change updates one
 * piece of state and calls refresh. refresh reselects rows when asked, picks the page size from
 * the height, clamps the page, and builds the page's cells. It then sizes the columns from the
 * measured text, republishes the four item models, and emits viewChanged. The rows adapter is held
 * by shared pointer, so replacing or losing the source never leaves a dangling adapter. Text
 * widths come from an injected measure; the default one uses the application font.
 */
#include "core/widgets/table/wide_entity_table_controller.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <numeric>

#include "core/widgets/table/entity_table_rules.h"
#include "l10n/s.h"

using namespace EntityTableRules;

namespace {

// Room around a cell's content and the heading's icons, as the QML table draws them.
constexpr qreal kCellPadding = 12;
// Width added to a heading for its sort arrow; kFunnel is the same for its filter button.
constexpr qreal kSortIcon = 4 + 13;
constexpr qreal kFunnel = 2 + 20;

WideEntityTableController::TextMeasure applicationFontMeasure() {
  QFont cell = QGuiApplication::font();
  cell.setPixelSize(13);
  QFont heading = cell;
  heading.setPixelSize(12);
  heading.setWeight(QFont::DemiBold);
  // The metrics are captured by value once, when the controller is built, and reused for every
  // measurement.
  return [cellMetrics = QFontMetricsF(cell), headingMetrics = QFontMetricsF(heading)](
             const QString& text, bool isHeading) {
    return (isHeading ? headingMetrics : cellMetrics).horizontalAdvance(text);
  };
}

}  // namespace

WideEntityTableController::WideEntityTableController(QObject* parent)
    : WideEntityTableController(applicationFontMeasure(), parent) {}

WideEntityTableController::WideEntityTableController(TextMeasure measure, QObject* parent)
    : QObject(parent),
      measure_(std::move(measure)),
      chosen_(kDefaultRowsPerPage),
      columns_({"column", "label", "sortable", "filterable", "numeric", "sortDirection",
                "filterActive", "columnWidth"}),
      pageRows_({"cells", "sourceRow"}),
      chips_({"chipColumn", "chipValue", "chipText"}),
      filterValues_({"filterValue", "valueText", "ticked"}) {
  // rows_ must be set before the first refresh, which dereferences it. With no source yet, it
  // holds the empty adapter.
  takeRows();
  refresh(true, true);
  // Column labels and chips read the catalog: redraw them in the new language.
  connect(&S::of(), &S::languageChanged, this, [this] { refresh(false, false); });
}

void WideEntityTableController::setSource(EntityTableSource* source) {
  if (source == source_) return;
  // Drops both connections made below to the old source, so its later signals no longer refresh
  // this table.
  if (source_) disconnect(source_, nullptr, this, nullptr);
  source_ = source;
  if (source_) {
    connect(source_, &EntityTableSource::rowsChanged, this, [this] {
      takeRows();
      refresh(true, false);
    });
    // When the source is destroyed, takeRows finds no source and takes the empty adapter, so the
    // table redraws with no rows.
    connect(source_, &QObject::destroyed, this, [this] {
      takeRows();
      refresh(true, false);
    });
  }
  // Runs even for a null source. firstPage is false, so the page index is kept, clamped to the new
  // page count.
  takeRows();
  refresh(true, false);
  Q_EMIT sourceChanged();
}

void WideEntityTableController::takeRows() {
  rows_ = source_ ? source_->rows() : EntityTableSource::noRows();
}

void WideEntityTableController::setAvailableHeight(qreal height) {
  // Adding 1 to both sides lets qFuzzyCompare work near zero. Without it, 0 would need exact
  // equality.
  if (qFuzzyCompare(height + 1, height_ + 1)) return;
  height_ = height;
  refresh(false, false);
}

void WideEntityTableController::setAvailableWidth(qreal width) {
  if (qFuzzyCompare(width + 1, width_ + 1)) return;
  width_ = width;
  refresh(false, false);
}

int WideEntityTableController::pageCount() const {
  // Rounds up: 45 selected rows at 20 per page give (45 + 19) / 20 = 3 pages. An empty selection
  // still counts as one page.
  return std::max(1, int((selected_.size() + pageSize_ - 1) / pageSize_));
}

int WideEntityTableController::firstRowNumber() const {
  // Row numbers are one-based for the footer. Page index 1 at 20 per page starts at row 21. An
  // empty selection gives 0.
  return selected_.isEmpty() ? 0 : page_ * pageSize_ + 1;
}

int WideEntityTableController::lastRowNumber() const {
  // The last page stops at the end of the selection. Page index 2 of 45 rows at 20 per page ends
  // at min(45, 60) = 45.
  return std::min(int(selected_.size()), (page_ + 1) * pageSize_);
}

bool WideEntityTableController::hasActiveFilters() const {
  for (const QStringList& values : filters_)
    if (!values.isEmpty()) return true;
  return false;
}

void WideEntityTableController::setQuery(const QString& text) {
  const QString trimmed = text.trimmed();
  // Whitespace-only edits compare equal after trimming and change nothing.
  if (trimmed == query_) return;
  query_ = trimmed;
  refresh(true, true);
}

void WideEntityTableController::tapHeading(int column) {
  // Out-of-range and unsortable columns are ignored, so QML can forward any heading tap.
  if (column < 0 || column >= rows_->columnCount() || !rows_->column(column).sortable) return;
  if (column == sortColumn_) {
    ascending_ = !ascending_;
  } else {
    sortColumn_ = column;
    ascending_ = true;
  }
  refresh(true, true);
}

void WideEntityTableController::choosePageSize(int size) {
  // Zero or negative sizes fall back to the default.
  const int chosen = size > 0 ? size : kDefaultRowsPerPage;
  if (chosen == chosen_) return;
  chosen_ = chosen;
  refresh(false, false);
}

void WideEntityTableController::showPage(int index) {
  // pageCount is at least 1, so the clamp range is never empty.
  const int page = std::clamp(index, 0, pageCount() - 1);
  if (page == page_) return;
  page_ = page;
  refresh(false, false);
}

void WideEntityTableController::openFilter(int column) {
  // The column is stored without a range check. viewChanged lets QML read the new filterColumn.
  filterColumn_ = column;
  publishFilterValues();
  Q_EMIT viewChanged();
}

void WideEntityTableController::toggleFilterValue(int column, const QString& value) {
  if (column < 0 || column >= rows_->columnCount() || !rows_->column(column).filterable) return;
  QStringList& values = filters_[column];
  // Toggling the same value again removes it. An emptied list stays in the map, but it shows no
  // chip and hasActiveFilters ignores it.
  if (!values.removeOne(value)) values.append(value);
  refresh(true, true);
}

void WideEntityTableController::removeFilterValue(int column, const QString& value) {
  auto it = filters_.find(column);
  // Only an actual removal triggers a refresh.
  if (it == filters_.end() || !it->removeOne(value)) return;
  refresh(true, true);
}

void WideEntityTableController::refresh(bool reselect, bool firstPage) {
  // Only this step goes through all rows; refreshes without reselect reuse selected_.
  if (reselect) selected_ = selectRows(*rows_, filters_, query_, sortColumn_, ascending_);
  // The offered sizes depend on how many rows fit the height. usedPageSize then reconciles the
  // user's choice with them.
  offered_ = EntityTableRules::offeredPageSizes(fitRows(height_));
  const int used = usedPageSize(chosen_, offered_);
  if (used != pageSize_) {
    pageSize_ = used;
    // A new page size puts the table back on the first page, because the old index would now point
    // at different rows.
    firstPage = true;
  }
  // A shorter list keeps the page where it can, else shows the last page it has.
  page_ = firstPage ? 0 : std::clamp(page_, 0, pageCount() - 1);

  QList<QVariantList> rows;
  const int columnCount = rows_->columnCount();
  // Walks the zero-based slice from firstRowNumber - 1 up to lastRowNumber. With an empty
  // selection, firstRowNumber is 0, so i starts at -1 and the i >= 0 test ends the loop at once.
  for (int i = firstRowNumber() - 1; i >= 0 && i < lastRowNumber(); ++i) {
    const int row = selected_.at(i);
    QStringList cells;
    cells.reserve(columnCount);
    for (int c = 0; c < columnCount; ++c) cells.append(rows_->cellText(row, c));
    // Each page row holds its cell strings and the adapter row it came from, matching the Cells
    // and SourceRow roles.
    rows.append({cells, row});
  }
  QList<EntityColumnInfo> info;
  for (int c = 0; c < columnCount; ++c) info.append(rows_->column(c));
  // Widths follow the content of the page shown, as the rows are built.
  QList<qreal> content, least;
  for (int c = 0; c < columnCount; ++c) {
    const EntityColumnInfo& column = info.at(c);
    qreal icons = 0;
    if (column.sortable) icons += kSortIcon;
    if (column.filterable) icons += kFunnel;
    // Starts from the heading: label width, padding on both sides, and room for the icons shown. A
    // 60-wide sortable, filterable label gives 60 + 24 + 17 + 22 = 123.
    qreal width = measure_(column.label, true) + 2 * kCellPadding + icons;
    for (const QVariantList& row : rows)
      width =
          std::max(width, measure_(row.at(Cells).toStringList().at(c), false) + 2 * kCellPadding);
    content.append(std::ceil(width));
    // A column that gives way keeps its heading's icons and a little of its text.
    least.append(2 * kCellPadding + icons + kLeastText);
  }
  const QList<qreal> widths = columnWidths(info, content, least, width_);
  // The table is never narrower than the available width, and grows past it when the columns need
  // more.
  tableWidth_ = std::max(width_, std::accumulate(widths.begin(), widths.end(), qreal(0)));

  QList<QVariantList> columns;
  for (int c = 0; c < columnCount; ++c) {
    // +1 for ascending, -1 for descending, 0 for every other column. A sort column that is no
    // longer sortable shows no arrow.
    const int direction = c == sortColumn_ && info.at(c).sortable ? (ascending_ ? 1 : -1) : 0;
    columns.append({c, info.at(c).label, info.at(c).sortable, info.at(c).filterable,
                    info.at(c).numeric, direction, !filters_.value(c).isEmpty(), widths.at(c)});
  }
  columns_.setItems(columns);
  pageRows_.setItems(rows);
  publishChips(info);
  // The open filter's values come from all rows and their ticks from the filters: only a new
  // selection can change them, not a page switch or a resize.
  if (reselect) publishFilterValues();
  Q_EMIT viewChanged();
}

void WideEntityTableController::publishChips(const QList<EntityColumnInfo>& info) {
  QList<QVariantList> chips;
  for (auto it = filters_.begin(); it != filters_.end(); ++it) {
    // Filters on columns the current adapter no longer has stay in filters_ but produce no chip.
    if (it.key() >= info.size()) continue;
    for (const QString& value : it.value())
      chips.append({it.key(), value,
                    info.at(it.key()).label + QStringLiteral(": ") + filterValueText(value)});
  }
  chips_.setItems(chips);
}

void WideEntityTableController::publishFilterValues() {
  QList<QVariantList> values;
  // value() gives an empty list when the column has no filter or filterColumn_ is -1, so then
  // nothing is ticked.
  const QStringList chosen = filters_.value(filterColumn_);
  for (const QString& value : filterValuesOf(*rows_, filterColumn_))
    values.append({value, filterValueText(value), chosen.contains(value)});
  filterValues_.setItems(values);
}
