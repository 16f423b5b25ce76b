/*
 * Serves the rail's branch and footer destinations as a list model. The two lists are built once
 * from the route table, and `kind` picks which one the rows come from. Each label is held as a
 * pointer to a catalog getter and called on every `data` read. A language switch therefore only
 * needs a `dataChanged` for the label role, while a change of kind resets the model.
 */
#include "app/shell/navigation_destinations.h"

#include "app_router/route_table.h"
#include "l10n/s.h"

namespace {

// The label is a getter of `S`, called at read time rather than copied as text.
struct Look {
  QString (S::*label)() const;
  const char* iconName;
};

// The branches' looks in branch order: dashboard, approvals, warehouse.
const Look kBranchLooks[] = {
    {&S::navDashboard, "dashboard"},
    {&S::navApproval, "approval"},
    {&S::navWms, "warehouse"},
};
// One look per branch: a branch added to the route table without a look fails to compile.
static_assert(std::size(kBranchLooks) == RouteTable::kBranchCount);

// The location of a top-level route (its pattern is the whole path).
QString topLevelLocation(const std::function<bool(const RouteDef&)>& matches) {
  // Only top-level routes count (`parent < 0`), and the first match in table order wins; with no
  // match the location is empty.
  for (const RouteDef& r : RouteTable::instance().routes())
    if (r.parent < 0 && matches(r)) return r.pattern;
  return {};
}

QList<NavigationDestination> makeBranches() {
  QList<NavigationDestination> out;
  // The loop index serves both as the index into `kBranchLooks` and as the route's branch number.
  for (int branch = 0; branch < RouteTable::kBranchCount; ++branch) {
    const Look& look = kBranchLooks[branch];
    out.append({look.label, QString::fromLatin1(look.iconName),
                topLevelLocation([branch](const RouteDef& r) { return r.branch == branch; })});
  }
  return out;
}

QList<NavigationDestination> makeFooter() {
  // Footer routes are found by route name instead of by branch.
  auto route = [](const char* name) {
    return topLevelLocation([name](const RouteDef& r) { return r.name == QLatin1String(name); });
  };
  return {{&S::notificationTitle, QStringLiteral("notifications"), route("notifications")},
          {&S::profileTitle, QStringLiteral("person"), route("profile")}};
}

}  // namespace

NavigationDestinations::NavigationDestinations(QObject* parent) : QAbstractListModel(parent) {
  // The labels follow the language in place: rows stay, only their texts change.
  connect(&S::of(), &S::languageChanged, this, [this] {
    // An empty list has no row range to report.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1), {LabelRole});
  });
}

const QList<NavigationDestination>& NavigationDestinations::branches() {
  // Built on first use and kept for the program's life; later route table changes are not seen.
  static const QList<NavigationDestination> list = makeBranches();
  return list;
}

const QList<NavigationDestination>& NavigationDestinations::footer() {
  static const QList<NavigationDestination> list = makeFooter();
  return list;
}

const QList<NavigationDestination>& NavigationDestinations::entries() const {
  return kind_ == Kind::Footer ? footer() : branches();
}

void NavigationDestinations::setKind(Kind kind) {
  if (kind == kind_) return;
  // The whole row set is swapped, so views must drop every row; `count` is notified through
  // `kindChanged`.
  beginResetModel();
  kind_ = kind;
  endResetModel();
  Q_EMIT kindChanged();
}

int NavigationDestinations::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant NavigationDestinations::data(const QModelIndex& index, int role) const {
  // Rejects invalid indexes and indexes with a parent, which a flat list never has.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const NavigationDestination& entry = entries().at(index.row());
  switch (role) {
    case LabelRole:
      return (S::of().*entry.label)();
    case IconNameRole:
      return entry.iconName;
    case LocationRole:
      return entry.location;
    default:
      return {};
  }
}

QHash<int, QByteArray> NavigationDestinations::roleNames() const {
  return {{LabelRole, "label"}, {IconNameRole, "iconName"}, {LocationRole, "location"}};
}
