/*
 * Tells whether an amount exceeds kServerAmountLimit in either direction and, if so, gives a
 * refusal naming the field in both languages; an empty FakeSaid means the amount is within range.
 */
#include <QRegularExpression>
#include <cmath>

#include "support/fake_server/fake_wms_server.h"

FakeSaid amountRefusal(const QJsonValue& value, const QString& field) {
  // Read as the wire has it: decimal text (also past 64 bits) or a number.
  bool beyond = false;
  if (value.isString()) {
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = value.toString().trimmed();
    bool ok = false;
    const qint64 amount = text.toLongLong(&ok);
    // Text that toLongLong rejects but that is all digits has overflowed 64 bits, so it counts as
    // beyond; other unparsable text is not refused here.
    beyond = ok ? amount < -kServerAmountLimit || amount > kServerAmountLimit
                : digits.match(text).hasMatch();
  } else if (value.isDouble()) {
    beyond = std::abs(value.toDouble()) > double(kServerAmountLimit);
  }
  if (!beyond) return {};
  return {QStringLiteral("%1 超出范围（最多 %2）").arg(field).arg(kServerAmountLimit),
          QStringLiteral("%1 out of range (at most %2)").arg(field).arg(kServerAmountLimit)};
}
