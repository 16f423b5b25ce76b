#include "core/widgets/table/entity_table_rules.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace EntityTableRules {

QList<int> selectRows(const EntityRowAdapter& rows, const QMap<int, QStringList>& filters,
                      const QString& query, int sortColumn, bool ascending) {
  const int columnCount = rows.columnCount();
  std::vector<std::pair<int, QSet<QString>>> active;
  for (auto it = filters.begin(); it != filters.end(); ++it) {
    if (it.value().isEmpty() || it.key() < 0 || it.key() >= columnCount) continue;
    if (!rows.column(it.key()).filterable) continue;
    active.emplace_back(it.key(), QSet<QString>(it.value().begin(), it.value().end()));
  }
  const QString lowered = query.trimmed().toLower();

  QList<int> kept;
  kept.reserve(rows.rowCount());
  for (int row = 0; row < rows.rowCount(); ++row) {
    const bool passes = std::all_of(active.begin(), active.end(), [&](const auto& filter) {
      return filter.second.contains(rows.filterValue(row, filter.first));
    });
    if (!passes) continue;
    if (!lowered.isEmpty() && !rows.matches(row, lowered)) continue;
    kept.append(row);
  }

  if (sortColumn < 0 || sortColumn >= columnCount || !rows.column(sortColumn).sortable) return kept;
  // Each key is computed once; the sort then only compares.
  std::vector<std::pair<EntitySortKey, int>> keyed;
  keyed.reserve(kept.size());
  for (int row : kept) keyed.emplace_back(rows.sortKey(row, sortColumn), row);
  std::sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    const int order = EntitySortKey::compare(a.first, b.first);
    if (order != 0) return ascending ? order < 0 : order > 0;
    return a.second < b.second;
  });
  for (qsizetype i = 0; i < kept.size(); ++i) kept[i] = keyed[std::size_t(i)].second;
  return kept;
}

int fitRows(qreal height) {
  return int(std::floor((height - kHeadingHeight - kFooterAllowance) / kRowHeight));
}

QList<int> offeredPageSizes(int fit) {
  QList<int> offered;
  for (int size : {10, 20, 50})
    if (size <= fit) offered.append(size);
  if (offered.isEmpty()) offered.append(fit > 0 ? fit : 1);
  return offered;
}

int usedPageSize(int chosen, const QList<int>& offered) {
  int used = offered.first();
  for (int size : offered)
    if (size <= chosen) used = size;
  return used;
}

namespace {

bool givesWay(const EntityColumnInfo& column) {
  return !column.width && !column.keep;
}

// The total of the giving columns when each is cut to `level`, within its floor and its width.
qreal totalAt(const QList<qreal>& widths, const QList<qreal>& floors, qreal level) {
  qreal total = 0;
  for (qsizetype i = 0; i < widths.size(); ++i)
    total += std::max(floors.at(i), std::min(widths.at(i), level));
  return total;
}

// Cuts the giving columns to one common level so that they take `room` together. The total is
// piecewise linear in the level, rising between the floors and the widths: the level is found on
// the piece that reaches `room`.
QList<qreal> cutToRoom(const QList<qreal>& widths, const QList<qreal>& floors, qreal room) {
  // Not even the least widths fit: the room kept for text goes first, in equal shares, so the
  // padding and the heading's icons stay; only when those do not fit either does each column
  // give up the same share of what is left. The table still fits and its kept columns stay in
  // view.
  const qreal least = std::accumulate(floors.begin(), floors.end(), qreal(0));
  if (least > room) {
    QList<qreal> frames;
    for (qreal floor : floors) frames << std::max<qreal>(0, floor - kLeastText);
    const qreal framed = std::accumulate(frames.begin(), frames.end(), qreal(0));
    QList<qreal> cut;
    for (qsizetype i = 0; i < floors.size(); ++i) {
      if (room <= 0)
        cut << 0;
      else if (framed <= room)
        cut << frames.at(i) + (floors.at(i) - frames.at(i)) * (room - framed) / (least - framed);
      else
        cut << frames.at(i) * room / framed;
    }
    return cut;
  }
  QList<qreal> breaks;
  for (qsizetype i = 0; i < widths.size(); ++i) breaks << floors.at(i) << widths.at(i);
  std::sort(breaks.begin(), breaks.end());
  qreal level = breaks.isEmpty() ? 0 : breaks.first();
  for (qsizetype b = 1; b < breaks.size(); ++b) {
    const qreal below = totalAt(widths, floors, breaks.at(b - 1));
    const qreal above = totalAt(widths, floors, breaks.at(b));
    if (above >= room) {
      level = above > below
                  ? breaks.at(b - 1) +
                        (room - below) * (breaks.at(b) - breaks.at(b - 1)) / (above - below)
                  : breaks.at(b);
      break;
    }
    level = breaks.at(b);
  }
  QList<qreal> cut;
  for (qsizetype i = 0; i < widths.size(); ++i)
    cut << std::max(floors.at(i), std::min(widths.at(i), level));
  return cut;
}

}  // namespace

QList<qreal> columnWidths(const QList<EntityColumnInfo>& columns, const QList<qreal>& contentWidths,
                          const QList<qreal>& leastWidths, qreal available) {
  QList<qreal> widths;
  qreal used = 0;
  int expanding = 0;
  for (qsizetype i = 0; i < columns.size(); ++i) {
    const EntityColumnInfo& c = columns.at(i);
    const qreal content = i < contentWidths.size() ? contentWidths.at(i) : 0;
    qreal width = 0;
    if (c.width)
      width = *c.width;
    else
      width = std::min(content, c.expand ? kExpandContentMax : kContentMax);
    if (c.expand && !c.width) ++expanding;
    widths.append(width);
    used += width;
  }
  const qreal spare = available - used;
  if (spare > 0 && expanding > 0) {
    for (qsizetype i = 0; i < columns.size(); ++i)
      if (columns.at(i).expand && !columns.at(i).width) widths[i] += spare / expanding;
  }
  if (spare >= 0) return widths;

  // Short of room: the columns that give way share what the others leave.
  qreal room = available;
  QList<qsizetype> giving;
  QList<qreal> natural, floors;
  for (qsizetype i = 0; i < columns.size(); ++i) {
    if (!givesWay(columns.at(i))) {
      room -= widths.at(i);
      continue;
    }
    giving << i;
    natural << widths.at(i);
    floors << std::min(widths.at(i), i < leastWidths.size() ? leastWidths.at(i) : 0);
  }
  const QList<qreal> cut = cutToRoom(natural, floors, room);
  for (qsizetype g = 0; g < giving.size(); ++g) widths[giving.at(g)] = cut.at(g);
  return widths;
}

QStringList filterValuesOf(const EntityRowAdapter& rows, int column) {
  if (column < 0 || column >= rows.columnCount() || !rows.column(column).filterable) return {};
  QSet<QString> seen;
  QStringList values;
  for (int row = 0; row < rows.rowCount(); ++row) {
    QString value = rows.filterValue(row, column);
    if (value.isNull()) value = QStringLiteral("");
    if (!seen.contains(value)) {
      seen.insert(value);
      values.append(value);
    }
  }
  std::sort(values.begin(), values.end());
  return values;
}

QString filterValueText(const QString& value) {
  return value.isEmpty() ? QStringLiteral("-") : value;
}

}  // namespace EntityTableRules
