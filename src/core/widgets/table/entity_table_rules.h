#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/widgets/table/entity_row_adapter.h"

// The decisions of the wide table, as plain functions: which rows show in which order, how many
// rows a page holds, how wide each column is and which values a column filter offers.
namespace EntityTableRules {

// Heights of the table: the heading row, every data row, and what the footer is allowed.
inline constexpr qreal kHeadingHeight = 44;
inline constexpr qreal kRowHeight = 52;
inline constexpr qreal kFooterAllowance = 64;
inline constexpr int kDefaultRowsPerPage = 20;
inline constexpr qreal kExpandContentMax = 320;
inline constexpr qreal kContentMax = 280;
// The room a column that gives way keeps for its text beside its padding and heading icons: a
// character or two and the ellipsis.
inline constexpr qreal kLeastText = 32;

// The rows to show, as row indexes: rows whose filter value is in every non-empty set of
// `filters` (one column's values are alternatives, columns must all match), then those the
// matcher accepts for the query (trimmed and lower-cased here; blank shows all), then sorted by
// the column's key when the column sorts (equal keys keep their list order).
QList<int> selectRows(const EntityRowAdapter& rows, const QMap<int, QStringList>& filters,
                      const QString& query, int sortColumn, bool ascending);

// How many rows fit the table's height: floor((height - heading - footer allowance) / row).
int fitRows(qreal height);
// The page sizes offered for a fit: those of 10, 20 and 50 that fit, else [fit], else [1].
QList<int> offeredPageSizes(int fit);
// The page size shown: the largest offered size that is not above the chosen one, else the
// smallest offered size. The choice itself is kept, so it returns when the window grows again.
int usedPageSize(int chosen, const QList<int>& offered);

// The widths of the columns: a fixed width as given; an expanding column its content up to 320
// plus an equal share of the width left over; any other column its content up to 280.
//
// When these do not fit `available`, the columns that are neither fixed nor kept give way, the
// widest first: each is cut to one common width (one already narrower keeps its own), found so
// that the columns fill `available` exactly, none below its `least` width while the least widths
// fit (a cut cell is elided and shows whole in a tool tip); when they do not, the room each
// keeps for its text (kLeastText) goes first, in equal shares, then the same share of what is
// left. Fixed and kept columns (the row's actions, its status) never
// give way, so they stay inside the table: only when they alone are wider than `available` is
// the table wider.
QList<qreal> columnWidths(const QList<EntityColumnInfo>& columns, const QList<qreal>& contentWidths,
                          const QList<qreal>& leastWidths, qreal available);

// The values a column's filter offers: the filter values of all rows, once each, in code-unit
// order.
QStringList filterValuesOf(const EntityRowAdapter& rows, int column);
// How a filter value reads in the popup and the chips: "-" for the empty value.
QString filterValueText(const QString& value);

}  // namespace EntityTableRules
