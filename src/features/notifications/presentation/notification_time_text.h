#pragma once

#include <QString>
#include <QTimeZone>

struct InboxItem;

// The time an inbox entry shows: the first 16 characters of its creation time with the "T" as a
// blank ("2024-05-01 08:30"), followed for a read entry by " · " and `readText`. A time that
// names its zone ("Z" or an offset) is shown in `local` time; one without a zone as it stands. A
// creation time shorter than 16 characters is shown unchanged, without the read mark; none is
// the empty text.
QString notificationTimeText(const InboxItem& item, const QString& readText,
                             const QTimeZone& local = QTimeZone::systemTimeZone());
