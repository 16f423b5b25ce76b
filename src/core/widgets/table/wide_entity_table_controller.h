#pragma once

#include <QtQml/qqmlregistration.h>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/widgets/table/entity_table_source.h"
#include "core/widgets/table/table_items_model.h"

// The state and decisions of one wide table: the search, the sort, the chosen page size, the
// column filters and the page shown, over the rows of its source. The QML table lays out what
// this publishes (columns with widths, the rows of the page, the filter chips, the values of the
// open filter popup) and reports the user's actions back. Its state lives as long as the table
// that made it; a new row list from the source keeps it.
class WideEntityTableController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(EntityTableSource* source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(qreal availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY viewChanged)
  Q_PROPERTY(qreal availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY viewChanged)
  Q_PROPERTY(QString query READ query NOTIFY viewChanged)
  Q_PROPERTY(int sortColumn READ sortColumn NOTIFY viewChanged)
  Q_PROPERTY(bool sortAscending READ sortAscending NOTIFY viewChanged)
  Q_PROPERTY(int rowsPerPage READ rowsPerPage NOTIFY viewChanged)
  Q_PROPERTY(int pageSize READ pageSize NOTIFY viewChanged)
  Q_PROPERTY(QList<int> offeredPageSizes READ offeredPageSizes NOTIFY viewChanged)
  Q_PROPERTY(int pageIndex READ pageIndex NOTIFY viewChanged)
  Q_PROPERTY(int pageCount READ pageCount NOTIFY viewChanged)
  Q_PROPERTY(int firstRowNumber READ firstRowNumber NOTIFY viewChanged)
  Q_PROPERTY(int lastRowNumber READ lastRowNumber NOTIFY viewChanged)
  Q_PROPERTY(int shownCount READ shownCount NOTIFY viewChanged)
  Q_PROPERTY(int totalCount READ totalCount NOTIFY viewChanged)
  Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY viewChanged)
  Q_PROPERTY(qreal tableWidth READ tableWidth NOTIFY viewChanged)
  Q_PROPERTY(int filterColumn READ filterColumn NOTIFY viewChanged)
  Q_PROPERTY(TableItemsModel* columns READ columns CONSTANT)
  Q_PROPERTY(TableItemsModel* pageRows READ pageRows CONSTANT)
  Q_PROPERTY(TableItemsModel* chips READ chips CONSTANT)
  Q_PROPERTY(TableItemsModel* filterValues READ filterValues CONSTANT)

 public:
  // The width of a text as drawn: a heading (12, weight 600) or a cell (13).
  using TextMeasure = std::function<qreal(const QString& text, bool heading)>;

  // Roles of the models, in the order their items hold them.
  enum ColumnRole {
    ColumnIndex,
    Label,
    Sortable,
    Filterable,
    Numeric,
    SortDirection,
    FilterActive,
    Width
  };
  enum PageRowRole { Cells, SourceRow };
  enum ChipRole { ChipColumn, ChipValue, ChipText };
  enum FilterValueRole { FilterValue, ValueText, Ticked };

  explicit WideEntityTableController(QObject* parent = nullptr);
  WideEntityTableController(TextMeasure measure, QObject* parent = nullptr);

  EntityTableSource* source() const { return source_; }
  void setSource(EntityTableSource* source);
  qreal availableHeight() const { return height_; }
  void setAvailableHeight(qreal height);
  qreal availableWidth() const { return width_; }
  void setAvailableWidth(qreal width);

  QString query() const { return query_; }
  int sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return ascending_; }
  int rowsPerPage() const { return chosen_; }
  int pageSize() const { return pageSize_; }
  QList<int> offeredPageSizes() const { return offered_; }
  int pageIndex() const { return page_; }
  int pageCount() const;
  int firstRowNumber() const;
  int lastRowNumber() const;
  int shownCount() const { return int(selected_.size()); }
  int totalCount() const { return rows_->rowCount(); }
  bool hasActiveFilters() const;
  qreal tableWidth() const { return tableWidth_; }
  int filterColumn() const { return filterColumn_; }
  // The chosen values of a column's filter, in the order they were chosen.
  QStringList filterSet(int column) const { return filters_.value(column); }
  // The rows shown, in order, across all pages.
  const QList<int>& selectedRows() const { return selected_; }

  TableItemsModel* columns() { return &columns_; }
  TableItemsModel* pageRows() { return &pageRows_; }
  TableItemsModel* chips() { return &chips_; }
  TableItemsModel* filterValues() { return &filterValues_; }

  // The search text as typed; it is kept trimmed.
  Q_INVOKABLE void setQuery(const QString& text);
  // A sortable column's heading: the sort column flips its direction, another becomes the sort
  // column, ascending.
  Q_INVOKABLE void tapHeading(int column);
  // The page size chosen in the footer (20 for no choice).
  Q_INVOKABLE void choosePageSize(int size);
  // Shows a page, kept within the pages that exist.
  Q_INVOKABLE void showPage(int index);
  // Fills `filterValues` with the values a column's filter offers.
  Q_INVOKABLE void openFilter(int column);
  Q_INVOKABLE void toggleFilterValue(int column, const QString& value);
  Q_INVOKABLE void removeFilterValue(int column, const QString& value);

 Q_SIGNALS:
  void sourceChanged();
  void viewChanged();

 private:
  void takeRows();
  // Recomputes what shows. `reselect` runs the selection again (the rows or the filters, query
  // or sort changed); `firstPage` returns to the first page. A change of the page size used also
  // returns to the first page; otherwise the page is kept within the pages that exist.
  void refresh(bool reselect, bool firstPage);
  void publishChips(const QList<EntityColumnInfo>& info);
  void publishFilterValues();

  TextMeasure measure_;
  QPointer<EntityTableSource> source_;
  std::shared_ptr<const EntityRowAdapter> rows_;
  qreal height_ = 0;
  qreal width_ = 0;
  QString query_;
  int sortColumn_ = -1;
  bool ascending_ = true;
  int chosen_;
  QMap<int, QStringList> filters_;
  int page_ = 0;
  int filterColumn_ = -1;

  QList<int> selected_;
  QList<int> offered_;
  int pageSize_ = 1;
  qreal tableWidth_ = 0;

  TableItemsModel columns_;
  TableItemsModel pageRows_;
  TableItemsModel chips_;
  TableItemsModel filterValues_;
};
