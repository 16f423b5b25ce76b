#pragma once

#include <QtQml/qqmlregistration.h>
#include <QHash>
#include <QObject>

#include "core/widgets/keyed_list_model.h"
#include "features/outbound/domain/outbound_models.h"

// One line of the check sheet: its product code and how many pieces of that code were counted.
struct CheckRow {
  int index = 0;
  QString productCode;
  qint64 counted = 0;
  qint64 planned = 0;
  bool operator==(const CheckRow&) const = default;
};

// The check sheet's lines, keyed by position (a picking may list a code twice).
class CheckRowsModel : public KeyedListModel<CheckRow, int> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The check sheet owns its rows")

 public:
  enum Role { ProductCodeRole = Qt::UserRole + 1, CountTextRole, MatchedRole };
  using KeyedListModel::KeyedListModel;
  QHash<int, QByteArray> roleNames() const override;

 protected:
  int keyOf(const CheckRow& row) const override { return row.index; }
  QVariant roleData(const CheckRow& row, int role) const override;
};

// The piece-by-piece check of one picking: every scan of one of its product codes counts a
// piece (beyond the plan too); the check can be confirmed once every line reached its plan. The
// counts start at 0 with every sheet and go when it closes.
class OutboundCheckSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The outbound sheets make the check sheet's model")
  Q_PROPERTY(CheckRowsModel* rows READ rows CONSTANT)
  Q_PROPERTY(bool allMatched READ allMatched NOTIFY changed)
  Q_PROPERTY(QString scanText READ scanText WRITE setScanText NOTIFY changed)

 public:
  explicit OutboundCheckSheetModel(OutboundPicking picking, QObject* parent = nullptr);

  CheckRowsModel* rows() const { return rows_; }
  bool allMatched() const;
  QString scanText() const { return scanText_; }
  void setScanText(const QString& text);
  qint64 countOf(const QString& productCode) const { return counts_.value(productCode); }

  // Counts the text exactly as scanned (no trimming, letter case kept) when it is one of the
  // picking's product codes, else raises the wrong-code message. Answers whether it counted.
  bool countScan(const QString& scanned);
  // Enter in the scan field: counts what it holds and empties it, so the next code a scanner
  // types does not run into this one.
  Q_INVOKABLE void submitScan();

 Q_SIGNALS:
  void changed();
  // A text for the snack bar.
  void messageRaised(const QString& text);

 private:
  void refreshRows();

  OutboundPicking picking_;
  QHash<QString, qint64> counts_;
  QString scanText_;
  CheckRowsModel* rows_;
};
