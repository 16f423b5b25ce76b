/*
 * Holds a page's current row adapter and puts one shared empty adapter in place of null, so
 * readers never need a null check. Each replacement is announced with rowsChanged.
 */
#include "core/widgets/table/entity_table_source.h"

namespace {

class NoRows final : public EntityRowAdapter {
 public:
  int rowCount() const override { return 0; }
  int columnCount() const override { return 0; }
  EntityColumnInfo column(int) const override { return {}; }
  QString cellText(int, int) const override { return {}; }
  EntitySortKey sortKey(int, int) const override { return {}; }
  QString filterValue(int, int) const override { return {}; }
  bool matches(int, const QString&) const override { return false; }
};

}  // namespace

std::shared_ptr<const EntityRowAdapter> EntityTableSource::noRows() {
  // This function-local static is built once, on the first call. Every source and every reader
  // then shares the same empty adapter.
  static const std::shared_ptr<const EntityRowAdapter> none = std::make_shared<NoRows>();
  return none;
}

EntityTableSource::EntityTableSource(QObject* parent) : QObject(parent), rows_(noRows()) {}

void EntityTableSource::setRows(std::shared_ptr<const EntityRowAdapter> rows) {
  rows_ = rows ? std::move(rows) : noRows();
  Q_EMIT rowsChanged();
}
