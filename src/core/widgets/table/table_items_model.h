#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>
#include <QVariantList>

// A small list model of the table's parts (columns, the rows of the page, filter chips, filter
// values): each item is one value per role, in the order of the role names given. A new list
// changes the model in place: changed items announce `dataChanged`, extra ones are inserted or
// removed at the end, so delegates and scroll positions stay.
class TableItemsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The table's models are made by its controller")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  TableItemsModel(QList<QByteArray> roleNames, QObject* parent = nullptr);

  int count() const { return int(items_.size()); }
  const QVariantList& item(int index) const { return items_.at(index); }
  void setItems(QList<QVariantList> items);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

 Q_SIGNALS:
  void countChanged();

 private:
  QList<QByteArray> roleNames_;
  QList<QVariantList> items_;
};
