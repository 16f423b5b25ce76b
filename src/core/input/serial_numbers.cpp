/*
 * Splits a field of typed or scanned codes into its serials and adds a code to such a field; both
 * trim, so stray blanks never become part of a code.
 */
#include "core/input/serial_numbers.h"

#include <QRegularExpression>

namespace input {

QStringList splitSerialNumbers(const QString& text) {
  // With Unicode properties \s covers every space separator, U+3000 among them.
  static const QRegularExpression separator(QStringLiteral("[\\s,;，；]+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
  QStringList serials;
  // The separator filter below also drops the empty piece a leading or trailing comma leaves.
  for (const QString& piece : text.trimmed().split(separator)) {
    const QString serial = piece.trimmed();
    if (!serial.isEmpty()) serials << serial;
  }
  return serials;
}

QString appendCode(const QString& text, const QString& code) {
  if (code.isEmpty()) return text;
  const QString kept = text.trimmed();
  return kept.isEmpty() ? code : kept + QLatin1Char(' ') + code;
}

}  // namespace input
