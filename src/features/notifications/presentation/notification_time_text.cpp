/*
 * Turns an inbox entry's creation time into the short text the list and the table show. A private
 * helper parses a zoned ISO-8601 time into a moment so it can be moved to local time. Any other
 * text of at least 16 characters is cut to its date and minutes instead.
 */
#include "features/notifications/presentation/notification_time_text.h"

#include <QDateTime>
#include <QRegularExpression>
#include <optional>

#include "features/notifications/domain/inbox_models.h"

namespace {

// The moment of an ISO-8601 time that names its zone; none for a time without a zone or one
// that is not a real date and time.
std::optional<QDateTime> zonedMoment(const QString& text) {
  // Groups 1 to 6 are the date and time parts, with the seconds optional. Group 7 is the zone,
  // group 8 the offset sign, and groups 9 and 10 the offset hours and minutes. The zone is
  // required, so "2024-05-01T08:30:00" without one does not match.
  static const QRegularExpression pattern(
      QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?)"
                     R"(([Zz]|([+-])(\d{2})(?::?(\d{2}))?)$)"));
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch()) return std::nullopt;
  const auto number = [&m](int group) { return m.captured(group).toInt(); };
  const QDate date(number(1), number(2), number(3));
  // Missing seconds capture as empty, which toInt reads as 0.
  const QTime time(number(4), number(5), number(6));
  // A well-formed but impossible value such as "2024-02-30T08:30Z" fails here, so it is shown by
  // the plain cut instead.
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  int offsetSeconds = 0;
  // For "Z" group 8 is empty and the offset stays 0. For "-05:30" the offset is -(5*3600 + 30*60)
  // = -19800 seconds.
  if (!m.captured(8).isEmpty()) {
    offsetSeconds = number(9) * 3600 + number(10) * 60;
    if (m.captured(8) == QLatin1String("-")) offsetSeconds = -offsetSeconds;
  }
  const QDateTime moment(date, time, Qt::OffsetFromUTC, offsetSeconds);
  if (!moment.isValid()) return std::nullopt;
  return moment;
}

}  // namespace

QString notificationTimeText(const InboxItem& item, const QString& readText,
                             const QTimeZone& local) {
  const QString created = item.createdAt.value_or(QString());
  if (created.size() < 16) return created;
  QString text;
  if (const auto moment = zonedMoment(created)) {
    text = moment->toTimeZone(local).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
  } else {
    // Example: "2024-05-01T08:30:00" becomes "2024-05-01T08:30" and then "2024-05-01 08:30".
    text = created.left(16);
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t >= 0) text[t] = QLatin1Char(' ');
  }
  if (!item.isUnread()) text += QStringLiteral(" \u00B7 ") + readText;
  return text;
}
