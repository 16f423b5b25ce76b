/*
 * Serves the inbox entries to QML as keyed rows, one role per shown value, and redraws only the
 * time text when the language changes, because that is the one role holding catalog text.
 */
#include "features/notifications/presentation/inbox_list_model.h"

#include "core/widgets/widget_rules.h"
#include "features/notifications/presentation/notification_time_text.h"
#include "l10n/s.h"

InboxListModel::InboxListModel(QObject* parent) : KeyedListModel(parent) {
  // The read mark is a catalog text: redraw the rows in the new language, in place.
  connect(&S::of(), &S::languageChanged, this, [this] {
    // The guard keeps an empty model from signalling a range that ends at row -1.
    if (count() > 0) Q_EMIT dataChanged(index(0), index(count() - 1), {TimeTextRole});
  });
}

QHash<int, QByteArray> InboxListModel::roleNames() const {
  return {{IdTextRole, "idText"},
          {TitleTextRole, "titleText"},
          {ContentTextRole, "contentText"},
          {UnreadRole, "unread"},
          {TimeTextRole, "timeText"}};
}

QVariant InboxListModel::roleData(const InboxItem& item, int role) const {
  switch (role) {
    case IdTextRole:
      return QString::number(item.id);
    case TitleTextRole:
      return WidgetRules::valueOrDash(item.title);
    case ContentTextRole:
      return WidgetRules::valueOrDash(item.content);
    case UnreadRole:
      return item.isUnread();
    case TimeTextRole:
      // For a read entry this text ends with the catalog's read mark, which is why a language
      // change refreshes only this role.
      return notificationTimeText(item, S::of().notificationsRead());
    default:
      return {};
  }
}
