#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/widgets/table/entity_table_source.h"

// Rows for table tests and benchmarks: stock lines with a code, a name, a status (possibly
// empty) and a quantity (possibly unknown).
struct StockLine {
  QString code;
  QString name;
  QString status;
  std::optional<int> qty;
};

// Columns: code (sorts), name (sorts, expands), status (sorts, filters), warehouse zone (the
// code's letter; filters), quantity (numeric, sorts; unknown is no key).
QList<EntityColumnSpec<StockLine>> stockLineColumns();
// Matches the lowered query in the code or the name, without case.
bool stockLineMatches(const StockLine& line, const QString& loweredQuery);
// `count` lines: codes "A001", "B002", ... (zones A to D in turn), every seventh status empty,
// every eleventh quantity unknown; names and the other values spread so that every column
// sorts differently.
QList<StockLine> makeStockLines(int count);

// A source of those lines with those columns.
void showStockLines(EntityTableSource& source, QList<StockLine> lines);
