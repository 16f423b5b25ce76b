/*
 * Wires an inbox cubit, a live event client and a notification cubit to the demo server. It then
 * follows the unread count through sign-in, a pushed notification, paging, mark-all-read and
 * sign-out. Each live notification only asks the inbox to refresh, so the count changes because
 * the refresh reads the server again. Notifications are addressed by user id, and the signed-in
 * picker is user 7.
 */
#include <QtTest>

#include "core/notifications/notification_cubit.h"
#include "core/repositories/user_auth_cache.h"
#include "core/sse/sse_client.h"
#include "features/auth/domain/auth_repository.h"
#include "features/notifications/data/inbox_repository_impl.h"
#include "features/notifications/presentation/inbox_cubit.h"
#include "support/fake_server/routes_notifications.h"
#include "support/session/await_task.h"
#include "support/session/demo_client.h"

// The inbox against the demo server, refreshed by its live events as the application wires it.
class TestInboxLive : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void unreadCountFollowsTheServer() {
    DemoClient client;
    auto repository = createInboxRepositoryImpl(client.registry());
    InboxCubit inbox(*repository, client.tokens());
    SseClient sse(&client.tokens());
    NotificationCubit live(&sse, &client.tokens(),
                           [&inbox](const AppNotification&) { inbox.refreshForEvent(); });

    awaitTask(locate<AuthRepository>().login({"picker", "picker123", "DEMO"}));
    // The newest 20 of 45: 15 of them unread.
    QTRY_COMPARE(inbox.count(), 20);
    QCOMPARE(inbox.unreadCount(), 15);
    QVERIFY(inbox.hasMore());

    QTRY_COMPARE(client.server().openEventStreams(), 1);
    publishInboxNotification(client.server(), 7, QStringLiteral("新到货 ASN-9"),
                             QStringLiteral("A 区月台"));
    QTRY_COMPARE(inbox.unreadCount(), 16);
    QCOMPARE(inbox.state().items.first().title, QString("新到货 ASN-9"));
    // Addressed to another user: nothing changes here.
    publishInboxNotification(client.server(), 9, QStringLiteral("not for 7"), QString());
    // A fixed wait, since a change that never comes cannot be waited for. The 200 ms give a
    // wrongly delivered event time to show up.
    QTest::qWait(200);
    QCOMPARE(inbox.unreadCount(), 16);

    awaitTask(inbox.loadMore());
    QCOMPARE(inbox.count(), 40);
    awaitTask(inbox.markAllRead());
    QCOMPARE(inbox.unreadCount(), 0);
    awaitTask(inbox.refresh());
    QCOMPARE(inbox.unreadCount(), 0);
    // A single call marks everything read on the server, which is why the refresh above still
    // finds nothing unread.
    QCOMPARE(client.server().callCount("POST", "/app/v1/notifications:markRead"), 1);

    awaitTask(locate<AuthRepository>().logout());
    QCOMPARE(inbox.count(), 0);
  }
};

QTEST_GUILESS_MAIN(TestInboxLive)
#include "tst_inbox_live.moc"
