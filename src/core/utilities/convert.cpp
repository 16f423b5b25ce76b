/*
 * Converts text holding whole seconds into a duration.
 */
#include "core/utilities/convert.h"

std::chrono::seconds secondStringToDuration(const QString& text) {
  if (text.isEmpty()) return std::chrono::seconds(0);
  // Only ASCII digits pass, so "+30" or " 30" throw even where toLongLong would accept them; a
  // number too large for qlonglong fails toLongLong and throws as well.
  bool allDigits = true;
  for (QChar c : text) allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  bool ok = false;
  const qlonglong n = allDigits ? text.toLongLong(&ok) : 0;
  if (!ok) {
    throw FormatError(
        QStringLiteral("\"%1\" is not a whole number of seconds").arg(text).toStdString());
  }
  return std::chrono::seconds(n);
}
