#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/serial/domain/serial_info.h"
#include "features/serial/presentation/serial_page_rules.h"

// The lines of a record view (card lines, archive rows or timeline nodes), keyed by what each
// line shows.
class SerialLinesModel : public KeyedListModel<serial_rules::Line, QString> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The serial page controller owns its lines")

 public:
  enum Role { LabelRole = Qt::UserRole + 1, ValueRole, ToneRole };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  QString keyOf(const serial_rules::Line& line) const override { return line.key; }
  QVariant roleData(const serial_rules::Line& line, int role) const override;
};

// The look-up history, newest first, one row per record.
class SerialHistoryModel : public KeyedListModel<SerialInfo, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The serial page controller owns its history")

 public:
  enum Role {
    SerialNoRole = Qt::UserRole + 1,
    SkuCodeRole,
    WarehouseCodeRole,
    StatusTextRole,
    StatusToneRole
  };
  explicit SerialHistoryModel(QObject* parent = nullptr);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const SerialInfo& info) const override { return info.id; }
  QVariant roleData(const SerialInfo& info, int role) const override;
};
