#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <optional>

#include "features/consumable/presentation/consumable_page_rules.h"

// The fields of the stock-in / issue dialog, made by the dialog for each opening. `submit`
// checks them (the quantity before the reason) and keeps what is wrong as `errorKey`, shown under
// the reason field; a valid submission gives `result()`.
class ConsumableAdjustForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The consumable and the direction the dialog was opened for.
  Q_PROPERTY(QString idText MEMBER idText_ NOTIFY changed)
  Q_PROPERTY(bool stockIn MEMBER stockIn_ NOTIFY changed)
  Q_PROPERTY(QString quantityText MEMBER quantityText_ NOTIFY changed)
  Q_PROPERTY(QString reason MEMBER reason_ NOTIFY changed)
  Q_PROPERTY(QString reference MEMBER reference_ NOTIFY changed)
  Q_PROPERTY(QString errorKey READ errorKey NOTIFY changed)
  // The figures the error's text names (the limit of a quantity out of range).
  Q_PROPERTY(QVariantList errorArgs READ errorArgs NOTIFY changed)

 public:
  explicit ConsumableAdjustForm(QObject* parent = nullptr);

  // Starts over for another consumable or direction: quantity "1", the rest empty.
  Q_INVOKABLE void reset(const QString& idText, bool stockIn);
  // True when the fields are valid; the dialog then closes and the page adjusts.
  Q_INVOKABLE bool submit();

  QString errorKey() const { return errorKey_; }
  QVariantList errorArgs() const;
  qint64 id() const { return idText_.toLongLong(); }
  bool stockIn() const { return stockIn_; }
  const std::optional<consumable_rules::AdjustInput>& result() const { return result_; }

 Q_SIGNALS:
  void changed();

 private:
  QString idText_;
  bool stockIn_ = false;
  QString quantityText_ = QStringLiteral("1");
  QString reason_;
  QString reference_;
  QString errorKey_;
  std::optional<consumable_rules::AdjustInput> result_;
};
