/*
 * Keeps a dashboard section's rows as maps of named values, each stamped with its list position.
 * That position is the key the keyed base model uses to match rows across reloads. Role numbers
 * run from Qt::UserRole through the given role names in order.
 */
#include "features/dashboard/presentation/dashboard_rows_model.h"

namespace {
const QString kPosition = QStringLiteral("position");
}

DashboardRowsModel::DashboardRowsModel(QByteArrayList roles, QObject* parent)
    : KeyedListModel(parent), roles_(std::move(roles)) {}

void DashboardRowsModel::setList(const QList<QVariantMap>& rows) {
  QList<QVariantMap> numbered = rows;
  for (int i = 0; i < numbered.size(); ++i) numbered[i].insert(kPosition, i);
  setRows(numbered);
}

QVariant DashboardRowsModel::value(int row, const QByteArray& role) const {
  if (row < 0 || row >= count()) return {};
  return rows().at(row).value(QString::fromLatin1(role));
}

QHash<int, QByteArray> DashboardRowsModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (int i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + i, roles_.at(i));
  return names;
}

int DashboardRowsModel::keyOf(const QVariantMap& row) const {
  return row.value(kPosition).toInt();
}

QVariant DashboardRowsModel::roleData(const QVariantMap& row, int role) const {
  // With roles {"name","qty"}, Qt::UserRole + 1 reads "qty"; a role outside that range yields an
  // empty value.
  const int at = role - Qt::UserRole;
  if (at < 0 || at >= roles_.size()) return {};
  return row.value(QString::fromLatin1(roles_.at(at)));
}
