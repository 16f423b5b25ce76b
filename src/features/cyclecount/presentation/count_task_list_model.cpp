/*
 * Turns each CountTaskRow into the roles the count page binds to, taking the meta text and mark
 * colours from count_rules. All rows are repainted when S reports a language change, and once a
 * theme is set only the wide row's mark colour is repainted on each themeChanged. rowData gathers
 * every role of one row into a map keyed by role name.
 */
#include "features/cyclecount/presentation/count_task_list_model.h"

#include "core/themes/theme_controller.h"
#include "features/cyclecount/presentation/cycle_count_rules.h"
#include "l10n/s.h"

CountTaskListModel::CountTaskListModel(QObject* parent) : KeyedListModel(parent) {
  // The meta line's words follow the language in place.
  connect(&S::of(), &S::languageChanged, this, [this] {
    // The guard skips an empty list, where index(count() - 1) would be index(-1).
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1));
  });
}

QHash<int, QByteArray> CountTaskListModel::roleNames() const {
  return {
      {IdTextRole, "idText"},       {SkuCodeRole, "skuCode"},          {MetaTextRole, "metaText"},
      {PendingRole, "pending"},     {CountedRole, "counted"},          {WaitingRole, "waiting"},
      {LocatedRole, "located"},     {SelectedRole, "selected"},        {MarkToneRole, "markTone"},
      {MarkColorRole, "markColor"}, {RowMarkColorRole, "rowMarkColor"}};
}

void CountTaskListModel::setTheme(ThemeController* theme) {
  // Without this, changes of the previous theme would keep repainting these rows after a new one
  // is set.
  if (theme_) disconnect(theme_, nullptr, this, nullptr);
  theme_ = theme;
  // Every step of a cross-fade: the marks fade with the page.
  if (theme)
    connect(theme, &ThemeController::themeChanged, this, [this] {
      if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {RowMarkColorRole});
    });
}

QVariant CountTaskListModel::roleData(const CountTaskRow& row, int role) const {
  const CountTaskInfo& t = row.task;
  switch (role) {
    case IdTextRole:
      return QString::number(t.id);
    case SkuCodeRole:
      return t.skuCode;
    case MetaTextRole:
      return count_rules::taskMeta(t, row.waiting);
    case PendingRole:
      // A pending task with a count waiting is not PendingRole but WaitingRole, so it is not
      // offered for counting again; a counted task is neither.
      return t.isPending() && !row.waiting;
    case WaitingRole:
      return t.isPending() && row.waiting.has_value();
    case CountedRole:
      return t.isCounted();
    case LocatedRole:
      return row.located;
    case SelectedRole:
      return row.selected;
    case MarkToneRole:
      return int(count_rules::markTone(t));
    case MarkColorRole:
      return count_rules::markColor(t);
    case RowMarkColorRole:
      return count_rules::rowMarkColor(t, theme_);
    default:
      return {};
  }
}

QVariantMap CountTaskListModel::rowData(int row) const {
  QVariantMap out;
  if (row < 0 || row >= count()) return out;
  const QHash<int, QByteArray> names = roleNames();
  // Each role name becomes a key through fromLatin1, giving entries such as "skuCode" and
  // "pending".
  for (auto it = names.begin(); it != names.end(); ++it)
    out.insert(QString::fromLatin1(it.value()), roleData(rows().at(row), it.key()));
  return out;
}
