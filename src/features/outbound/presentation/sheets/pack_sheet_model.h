#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QStringList>

#include "core/widgets/keyed_list_model.h"
#include "features/outbound/presentation/outbound_page_models.h"
#include "features/outbound/presentation/sheets/pack_sheet_rules.h"

// One carton of the pack sheet; `key` names it for the view while cartons come and go.
struct PackCartonRow {
  int key = 0;
  pack_sheet_rules::CartonEntry entry;
  bool operator==(const PackCartonRow&) const = default;
};

// The cartons as the sheet lists them; `quantities` gives one text per line of the picking.
class PackCartonsModel : public KeyedListModel<PackCartonRow, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The pack sheet owns its cartons")

 public:
  enum Role { BoxNoRole = Qt::UserRole + 1, WeightTextRole, QuantitiesRole };
  PackCartonsModel(QStringList lineCodes, QObject* parent);
  QHash<int, QByteArray> roleNames() const override;

 protected:
  int keyOf(const PackCartonRow& row) const override { return row.key; }
  QVariant roleData(const PackCartonRow& row, int role) const override;

 private:
  QStringList lineCodes_;
};

struct PackConsumableRow {
  ConsumableInfo consumable;
  QString quantityText;
  bool operator==(const PackConsumableRow&) const = default;
};

// The consumables offered, with the quantity typed for each.
class PackConsumablesModel : public KeyedListModel<PackConsumableRow, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The pack sheet owns its consumables")

 public:
  enum Role { LabelRole = Qt::UserRole + 1, QuantityTextRole };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const PackConsumableRow& row) const override { return row.consumable.id; }
  QVariant roleData(const PackConsumableRow& row, int role) const override;
};

// The pack sheet of one picking: cartons with box number, gross weight and a quantity per line,
// and the consumables used. It opens with one carton "BOX-001" holding the plan; everything typed
// stays here until the sheet closes.
class OutboundPackSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The outbound sheets make the pack sheet's model")
  Q_PROPERTY(OutboundMovesModel* lines READ lines CONSTANT)
  Q_PROPERTY(PackCartonsModel* cartons READ cartons CONSTANT)
  Q_PROPERTY(PackConsumablesModel* consumables READ consumables CONSTANT)
  Q_PROPERTY(bool hasConsumables READ hasConsumables CONSTANT)
  // A carton can be removed while there are two or more.
  Q_PROPERTY(bool canRemove READ canRemove NOTIFY cartonsChanged)

 public:
  // What pressing confirm leads to.
  enum class Outcome { Invalid, AskWeight, Ready };
  Q_ENUM(Outcome)

  OutboundPackSheetModel(OutboundPicking picking, pack_sheet_rules::UnitWeights weights,
                         QList<ConsumableInfo> consumables, QObject* parent = nullptr);

  OutboundMovesModel* lines() const { return lines_; }
  PackCartonsModel* cartons() const { return cartons_; }
  PackConsumablesModel* consumables() const { return consumables_; }
  bool hasConsumables() const { return consumables_->count() > 0; }
  bool canRemove() const { return cartons_->count() > 1; }
  QList<pack_sheet_rules::CartonEntry> entries() const;

  Q_INVOKABLE void addCarton();
  Q_INVOKABLE void removeCarton(int position);
  Q_INVOKABLE void setBoxNo(int position, const QString& text);
  Q_INVOKABLE void setWeightText(int position, const QString& text);
  // Lines of one product code share their quantity.
  Q_INVOKABLE void setQuantity(int position, int line, const QString& text);
  Q_INVOKABLE void setConsumableQuantity(int row, const QString& text);

  // The catalog key of the first problem, none when the entries can be packed.
  std::optional<QString> validateAll() const;
  // Checks the entries: a problem other than the weight raises its text as a message; a weight
  // out of tolerance asks the sheet to confirm first.
  Q_INVOKABLE OutboundPackSheetModel::Outcome confirm();

  QList<PackCartonDraft> cartonDrafts() const;
  QList<PackConsumableDraft> consumableDrafts() const;

 Q_SIGNALS:
  void cartonsChanged();
  // A text for the snack bar.
  void messageRaised(const QString& text);

 private:
  template <class Edit>
  void editCarton(int position, Edit edit);

  OutboundPicking picking_;
  pack_sheet_rules::UnitWeights weights_;
  int nextKey_ = 0;
  OutboundMovesModel* lines_;
  PackCartonsModel* cartons_;
  PackConsumablesModel* consumables_;
};
