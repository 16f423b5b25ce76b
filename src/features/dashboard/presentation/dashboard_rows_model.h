#pragma once

#include <QtQml/qqmlregistration.h>
#include <QByteArrayList>
#include <QVariantMap>

#include "core/widgets/keyed_list_model.h"

// The rows of one dashboard section as named values, keyed by their position: a reload changes
// rows in place, so the page keeps its scroll position.
class DashboardRowsModel : public KeyedListModel<QVariantMap, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Given by the dashboard controller")

 public:
  explicit DashboardRowsModel(QByteArrayList roles, QObject* parent = nullptr);

  // Numbers the rows by position and applies them.
  void setList(const QList<QVariantMap>& rows);
  // The named value of a row, for tests and the page.
  QVariant value(int row, const QByteArray& role) const;

  QHash<int, QByteArray> roleNames() const override;

 protected:
  int keyOf(const QVariantMap& row) const override;
  QVariant roleData(const QVariantMap& row, int role) const override;

 private:
  QByteArrayList roles_;
};
