/*
 * Shows each ConsumableRow through the page's card roles, with the texts built by consumable_rules
 * from the row's info.
 */
#include "features/consumable/presentation/consumable_list_model.h"

#include "features/consumable/presentation/consumable_page_rules.h"
#include "l10n/s.h"

ConsumableListModel::ConsumableListModel(QObject* parent) : KeyedListModel(parent) {
  connect(&S::of(), &S::languageChanged, this, [this] {
    // On a language switch only the detail and summary roles are refreshed, over all rows; an
    // empty list emits nothing, as index(-1) would be invalid.
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {DetailRole, SummaryRole});
  });
}

QHash<int, QByteArray> ConsumableListModel::roleNames() const {
  return {{IdTextRole, "idText"}, {TitleRole, "title"}, {DetailRole, "detail"},
          {LowRole, "low"},       {BusyRole, "busy"},   {SummaryRole, "summary"}};
}

QVariant ConsumableListModel::roleData(const ConsumableRow& row, int role) const {
  switch (role) {
    case IdTextRole:
      return QString::number(row.info.id);
    case TitleRole:
      return consumable_rules::title(row.info);
    case DetailRole:
      return consumable_rules::detail(row.info);
    case LowRole:
      return row.info.isLow();
    case BusyRole:
      return row.busy;
    case SummaryRole:
      return consumable_rules::summary(row.info);
  }
  // Roles not listed here fall through to an empty QVariant.
  return {};
}
