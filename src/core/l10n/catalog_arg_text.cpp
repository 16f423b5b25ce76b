/*
 * Formats an argument by its stored type rather than through QLocale, so numbers are never
 * grouped.
 */
#include "core/l10n/catalog_arg_text.h"

#include <cmath>

QString catalogArgText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
      return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
      return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
      // QML hands every number over as a double; a whole one shows without a fraction.
      const double d = value.toDouble();
      // Below 9e15 a double holds every integer exactly, so the cast loses nothing: 3.0 shows as
      // 3, while 2.5 and infinities go through %g with 15 significant digits.
      if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
        return QString::number(static_cast<qint64>(d));
      return QString::number(d, 'g', 15);
    }
    default:
      return value.toString();
  }
}
