#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/widgets/keyed_list_model.h"
#include "features/notifications/domain/inbox_models.h"

// The inbox entries as the narrow list shows them, one row per entry, named by its id: a
// refresh or an appended page changes the rows in place, so the list keeps its scroll position.
// The texts follow the language.
class InboxListModel : public KeyedListModel<InboxItem, qint64> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notifications page makes its list")

 public:
  enum Role {
    IdTextRole = Qt::UserRole + 1,
    // The title, "-" when empty.
    TitleTextRole,
    // The content, "-" when empty.
    ContentTextRole,
    UnreadRole,
    TimeTextRole,
  };

  explicit InboxListModel(QObject* parent = nullptr);

  QHash<int, QByteArray> roleNames() const override;

 protected:
  qint64 keyOf(const InboxItem& item) const override { return item.id; }
  QVariant roleData(const InboxItem& item, int role) const override;
};
