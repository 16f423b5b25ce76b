/*
 * Turns typed date-time text into one normalized form. A regular expression picks out the parts
 * and each one is checked against its range. The date is then turned into a count of minutes from
 * 1970-01-01, so that subtracting a zone offset carries across days, months and years. The minutes
 * are split back into a civil date and a minute of day and printed in fixed widths. Seconds and
 * the fraction take no part in the shift, because offsets are whole minutes.
 */
#include "core/input/iso_date_time.h"

#include <QRegularExpression>
#include <cstdlib>

namespace input {

namespace {

bool isLeapYear(qint64 year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(qint64 year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 in the proleptic Gregorian calendar with a year 0, for any year; QDate
// has no year 0, which ISO 8601 years do.
qint64 daysFromCivil(qint64 year, int month, int day) {
  // Counting the year from March puts February and its leap day last, so the day of the year no
  // longer depends on leap years; January and February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // An era is 400 years (146097 days); subtracting 399 first makes the division round down for
  // negative years.
  const qint64 era = (year >= 0 ? year : year - 399) / 400;
  const qint64 yearOfEra = year - era * 400;
  // (153*m+2)/5 gives the days before month m when March is 0: April (m = 1) gives 155/5 = 31.
  const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // Worked for 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080;
  // 4*146097 + 135080 is 719468, so the result is 0.
  return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(qint64 days, qint64* year, int* month, int* day) {
  days += 719468;
  // The inverse of daysFromCivil; subtracting 146096 first makes negative day counts round down to
  // their era.
  const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
  const qint64 dayOfEra = days - era * 146097;
  const qint64 yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // shiftedMonth counts from March as 0; 10 and 11 are January and February of the next year,
  // which is why the year gets 1 added below.
  const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
  *day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  *month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

// Rounds toward minus infinity, unlike C++ division: floorDiv(-1, 1440) is -1, so a minute before
// midnight lands on the previous day at minute 1439.
qint64 floorDiv(qint64 a, qint64 b) {
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

QString twoDigits(int value) {
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Years outside 0..9999 take a sign and six digits (-000001, +010000).
QString yearText(qint64 year) {
  if (year >= 0 && year <= 9999) return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
  return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
         QStringLiteral("%1").arg(std::llabs(year), 6, 10, QLatin1Char('0'));
}

}  // namespace

std::optional<QString> isoDateTimeText(const QString& typed) {
  static const QRegularExpression grammar(
      QStringLiteral("^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
                     "(?:[T ]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,]([0-9]+))?)?)?"
                     "( ?[zZ]| ?([+-])([0-9]{2})(?::?([0-9]{2}))?)?)?$"));
  const QRegularExpressionMatch match = grammar.match(typed.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  // A group that did not take part captures empty text, which reads as 0, so missing minutes or
  // seconds count as zero.
  const auto number = [&match](int group) { return match.captured(group).toLongLong(); };

  qint64 year = number(1);
  int month = int(number(2));
  int day = int(number(3));
  const int hour = int(number(4));
  const int minute = int(number(5));
  const int second = int(number(6));
  // Microseconds: the first six digits of the fraction, the rest dropped.
  const int microsecond = match.captured(7).left(6).leftJustified(6, QLatin1Char('0')).toInt();
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

  // Group 8 holds any zone, "Z" or numeric, so both end in Z; group 9, the sign, is only present
  // for a numeric offset.
  const bool utc = match.capturedLength(8) > 0;
  qint64 minutes = daysFromCivil(year, month, day) * 1440 + hour * 60 + minute;
  if (match.capturedLength(9) > 0) {
    const qint64 zoneHours = number(10);
    const qint64 zoneMinutes = number(11);
    if (zoneHours > 23 || zoneMinutes > 59) return std::nullopt;
    const qint64 offset = zoneHours * 60 + zoneMinutes;
    // Local time minus its offset is UTC: 14:05+08:00 becomes 06:05; a "-" offset adds instead.
    minutes -= match.captured(9) == QLatin1String("-") ? -offset : offset;
  }
  const qint64 days = floorDiv(minutes, 1440);
  const qint64 minuteOfDay = minutes - days * 1440;
  civilFromDays(days, &year, &month, &day);
  // A zone shift can carry a six-digit year past what yearText prints.
  if (std::llabs(year) > 999999) return std::nullopt;

  QString text = yearText(year) + QLatin1Char('-') + twoDigits(month) + QLatin1Char('-') +
                 twoDigits(day) + QLatin1Char('T') + twoDigits(int(minuteOfDay / 60)) +
                 QLatin1Char(':') + twoDigits(int(minuteOfDay % 60)) + QLatin1Char(':') +
                 twoDigits(second) + QLatin1Char('.') +
                 QStringLiteral("%1").arg(microsecond / 1000, 3, 10, QLatin1Char('0'));
  // Microseconds 123450 print as .123450; 123000 prints as .123 only.
  if (microsecond % 1000 != 0)
    text += QStringLiteral("%1").arg(microsecond % 1000, 3, 10, QLatin1Char('0'));
  if (utc) text += QLatin1Char('Z');
  return text;
}

}  // namespace input
