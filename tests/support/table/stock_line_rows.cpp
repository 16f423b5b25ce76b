/*
 * Supplies the column specs, the search predicate and deterministic sample rows that table tests
 * use. showStockLines passes all three to setRows in one call.
 */
#include "support/table/stock_line_rows.h"

QList<EntityColumnSpec<StockLine>> stockLineColumns() {
  QList<EntityColumnSpec<StockLine>> columns;
  columns.append({.label = [] { return QStringLiteral("Code"); },
                  .text = [](const StockLine& l) { return l.code; },
                  .sortKey = [](const StockLine& l) { return EntitySortKey(l.code); }});
  columns.append({.label = [] { return QStringLiteral("Name"); },
                  .text = [](const StockLine& l) { return l.name; },
                  .sortKey = [](const StockLine& l) { return EntitySortKey(l.name); },
                  .expand = true});
  columns.append({.label = [] { return QStringLiteral("Status"); },
                  .text = [](const StockLine& l) { return l.status; },
                  .sortKey = [](const StockLine& l) { return EntitySortKey(l.status); },
                  .filterValue = [](const StockLine& l) { return l.status; }});
  // Zone has no sortKey, so it only shows and filters. Its value is the code's first letter.
  columns.append({.label = [] { return QStringLiteral("Zone"); },
                  .text = [](const StockLine& l) { return l.code.left(1); },
                  .filterValue = [](const StockLine& l) { return l.code.left(1); }});
  // An unknown quantity shows as empty text and sorts by a default-constructed EntitySortKey.
  columns.append(
      {.label = [] { return QStringLiteral("Qty"); },
       .text = [](const StockLine& l) { return l.qty ? QString::number(*l.qty) : QString(); },
       .sortKey =
           [](const StockLine& l) { return l.qty ? EntitySortKey(*l.qty) : EntitySortKey(); },
       .numeric = true});
  return columns;
}

// Callers pass the query already lowered. Only code and name are searched; status is not.
bool stockLineMatches(const StockLine& line, const QString& loweredQuery) {
  return line.code.toLower().contains(loweredQuery) || line.name.toLower().contains(loweredQuery);
}

QList<StockLine> makeStockLines(int count) {
  static const QString kStatuses[] = {QStringLiteral("draft"), QStringLiteral("done"),
                                      QStringLiteral("picked"), QStringLiteral("packed"),
                                      QStringLiteral("cancelled")};
  static const QString kNames[] = {QStringLiteral("Pallet wrap"), QStringLiteral("螺丝 M3"),
                                   QStringLiteral("Carton S"),    QStringLiteral("标签纸"),
                                   QStringLiteral("Tape 48mm"),   QStringLiteral("Gloves")};
  QList<StockLine> lines;
  lines.reserve(count);
  for (int i = 0; i < count; ++i) {
    StockLine line;
    // The letter cycles A to D with i, and the number is i+1 padded to three digits: i = 5 gives
    // "B006".
    line.code = QChar(u'A' + i % 4) + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    // Stepping by 5 modulo 6 visits all six names. For example, i = 3 gives kNames[3] followed by
    // " #10", since 111 % 101 = 10.
    line.name = kNames[(i * 5) % 6] + QStringLiteral(" #%1").arg((i * 37) % 101);
    // i = 6, 13, 20 and so on get an empty status. Every other i takes kStatuses[(i*3)%5]: i = 2
    // gives "done".
    line.status = i % 7 == 6 ? QString() : kStatuses[(i * 3) % 5];
    // i = 10, 21, 32 and so on leave qty unset. For example, i = 9 gives 657 % 500 = 157.
    if (i % 11 != 10) line.qty = (i * 73) % 500;
    lines.append(line);
  }
  return lines;
}

void showStockLines(EntityTableSource& source, QList<StockLine> lines) {
  source.setRows(std::move(lines), stockLineColumns(), &stockLineMatches);
}
