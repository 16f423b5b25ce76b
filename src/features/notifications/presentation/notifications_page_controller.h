#pragma once

#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include "core/state/state_holder.h"
#include "core/widgets/table/entity_column_spec.h"
#include "core/widgets/table/entity_table_source.h"
#include "features/notifications/domain/inbox_models.h"
#include "features/notifications/presentation/inbox_cubit.h"
#include "features/notifications/presentation/inbox_list_model.h"

class UiSteps;

// What the entry sheet shows: the entry's content and, as the entry was when the sheet opened,
// whether it offers to mark it read.
class NotificationSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The notifications page opens its sheets")
  Q_PROPERTY(QString contentText READ contentText CONSTANT)
  Q_PROPERTY(bool unread READ unread CONSTANT)

 public:
  NotificationSheetModel(QString contentText, bool unread, QObject* parent = nullptr)
      : QObject(parent), contentText_(std::move(contentText)), unread_(unread) {}
  QString contentText() const { return contentText_; }
  bool unread() const { return unread_; }

  // What the sheet closes with when its button asks to mark the entry read.
  static QString markReadAnswer() { return QStringLiteral("markRead"); }

 private:
  QString contentText_;
  bool unread_;
};

// The notifications page's holder, made by its binding over the application's one inbox, which
// it borrows: the rows for the narrow list and the wide table, the mark-all control, taps on
// tiles and rows, the entry sheet, pull-to-refresh and loading further pages while the narrow
// list scrolls. Closing it lets go of the inbox and leaves it as it is.
class NotificationsPageController : public StateHolder {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the notifications page's binding")
  Q_PROPERTY(InboxListModel* items READ items CONSTANT)
  Q_PROPERTY(EntityTableSource* tableSource READ tableSource CONSTANT)
  // Per row of the table source: whether the entry is unread.
  Q_PROPERTY(QVariantList unreadRows READ unreadRows NOTIFY stateChanged)
  Q_PROPERTY(bool canMarkAllRead READ canMarkAllRead NOTIFY stateChanged)
  Q_PROPERTY(bool tilesEnabled READ tilesEnabled NOTIFY stateChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)
  // The next page is being read.
  Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY stateChanged)
  // A pull-to-refresh of this page runs.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

 public:
  // Shows `inbox` (null: an empty page), opening the entry sheets through `ui`.
  NotificationsPageController(InboxCubit* inbox, UiSteps* ui, QObject* parent = nullptr);
  ~NotificationsPageController() override;

  InboxCubit* inbox() const { return inbox_; }

  InboxListModel* items() { return &items_; }
  EntityTableSource* tableSource() { return &tableSource_; }
  QVariantList unreadRows() const { return unreadRows_; }
  bool canMarkAllRead() const;
  bool tilesEnabled() const;
  bool hasMore() const;
  bool loadingMore() const;
  bool refreshing() const { return refreshing_; }

  // A narrow tile: nothing while entries are being marked; an unread entry is marked read (not
  // waited for) and its sheet opens; a read entry's sheet opens.
  Q_INVOKABLE void tapTile(int row);
  // A wide row (its index in the table source): its sheet opens; the tap marks nothing.
  Q_INVOKABLE void tapRow(int row);
  Q_INVOKABLE void markAllRead();
  // Reloads page 1; `refreshing` until it has ended.
  Q_INVOKABLE void pullRefresh();
  // The narrow list moved or changed size: `extentBelow` is how much of it lies below the
  // visible part, `scrolledFromTop` how far it is scrolled (WidgetRules::wantsNextPage decides).
  Q_INVOKABLE void listMoved(qreal extentBelow, qreal scrolledFromTop);

  // The wide table's columns: subject (the flexible one), content, time, status.
  static QList<EntityColumnSpec<InboxItem>> columns();
  // An entry matches a search when its title or content holds the (lower-cased) query.
  static bool matches(const InboxItem& item, const QString& lowerQuery);

  // Shows the entry's sheet; its mark-read button marks the entry read once the sheet closed.
  QCoro::Task<void> openSheet(InboxItem item);

  // Lets go of the inbox.
  void close() override;

 Q_SIGNALS:
  void refreshingChanged();

 private:
  void showInbox();

  QPointer<InboxCubit> inbox_;
  UiSteps* ui_;
  InboxListModel items_;
  EntityTableSource tableSource_;
  // Built once per inbox state: every cell of the table reads it.
  QVariantList unreadRows_;
  QMetaObject::Connection inboxSubscription_;
  bool refreshing_ = false;
};
