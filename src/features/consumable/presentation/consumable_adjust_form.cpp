/*
 * Keeps the adjust dialog's fields; submit asks consumable_rules to read them and keeps either an
 * error key or the parsed input, never both.
 */
#include "features/consumable/presentation/consumable_adjust_form.h"

#include "core/input/whole_number.h"

ConsumableAdjustForm::ConsumableAdjustForm(QObject* parent) : QObject(parent) {}

QVariantList ConsumableAdjustForm::errorArgs() const {
  // Only a quantity over the limit names a figure; other errors carry none.
  if (errorKey_ == QLatin1String("amountTooLarge")) return {input::kAmountLimit};
  return {};
}

void ConsumableAdjustForm::reset(const QString& idText, bool stockIn) {
  idText_ = idText;
  stockIn_ = stockIn;
  quantityText_ = QStringLiteral("1");
  reason_.clear();
  reference_.clear();
  errorKey_.clear();
  result_.reset();
  Q_EMIT changed();
}

bool ConsumableAdjustForm::submit() {
  const auto read = consumable_rules::readAdjustInput(quantityText_, reason_, reference_);
  if (const auto* key = std::get_if<QString>(&read)) {
    errorKey_ = *key;
    // Cleared so that a failed resubmission leaves no earlier valid result.
    result_.reset();
  } else {
    errorKey_.clear();
    result_ = std::get<consumable_rules::AdjustInput>(read);
  }
  Q_EMIT changed();
  return result_.has_value();
}
