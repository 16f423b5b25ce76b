/*
 * Keeps a per-user inbox in the store's inbox collection. On install, every user gets 45 seeded
 * entries, and two routes list the caller's entries and mark them read. publishInboxNotification
 * adds one SENT entry and pushes a notification event through the server.
 * publishSampleNotifications sends the next sample text to every user.
 */
#include "support/fake_server/routes_notifications.h"

#include <QDateTime>
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kInbox = QStringLiteral("inbox");
// Entries in each user's inbox at start: more than two pages of 20.
constexpr int kSeeded = 45;

struct Sample {
  const char* title;
  const char* content;
};

// Chinese and English, short and long, one without content.
const Sample kSamples[] = {
    {"入库单 ASN-20261214-001 已到货", "供应商 华东物流 的 12 箱货物已到达 A 区月台，请安排收货。"},
    {"Cycle count CC-0042 assigned", "Zone B, aisles 3 to 5. Please finish before 18:00."},
    {"波次 W-0815 已释放", "共 36 张拣货单，预计 2 小时完成。"},
    {"Low stock: Nitrile gloves (M)",
     "On hand 14 boxes, below the safety stock of 40. A replenishment request was created "
     "automatically and is waiting for approval by the warehouse manager."},
    {"退货单 RMA-3321 待处理", "客户退回 2 件，包装破损，请质检后决定上架或报废。"},
    {"Shift handover at 14:00", ""},
    {"系统维护通知", "本周六 22:00 至 23:30 系统升级，期间扫码枪可能无法提交，请提前完成作业。"},
    {"Loading list LL-1207 handed over", "Carrier Swift Freight signed for 18 pallets."},
};
// Eight samples; entries and published notifications cycle through them by index modulo this
// count.
constexpr int kSampleCount = int(sizeof(kSamples) / sizeof(kSamples[0]));

QString utcText(const QDateTime& at) {
  return at.toUTC().toString(Qt::ISODate);
}

QJsonObject entry(qint64 id, qint64 userId, const Sample& sample, const QDateTime& at,
                  const QString& status) {
  QJsonObject record{{"id", QString::number(id)},
                     {"messageId", QString::number(id + 50000)},
                     {"recipientUserId", QString::number(userId)},
                     {"title", QString::fromUtf8(sample.title)},
                     {"status", status},
                     {"createdAt", utcText(at)}};
  // An empty sample content leaves the content key out rather than storing an empty string.
  if (sample.content[0] != '\0') record.insert("content", QString::fromUtf8(sample.content));
  // A read entry is shown as read ten minutes after it arrived.
  if (status == QLatin1String("READ")) record.insert("readAt", utcText(at.addSecs(600)));
  return record;
}

// Each user's inbox, oldest first (the store lists the newest first): older entries read, the
// newer ones a mix of sent and received.
void seedInboxes(FakeStore& store) {
  // This runs on each install with no check for an existing inbox. Ids come from nextId in user
  // order, so one user's 45 ids are consecutive only if nothing else draws ids meanwhile.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  QJsonArray records;
  for (const QJsonValue& user : store.all(QStringLiteral("users"))) {
    const qint64 userId = FakeStore::idOf(user.toObject());
    for (int n = 0; n < kSeeded; ++n) {
      // Entries are 47 minutes apart. n = 0 is 45·47 = 2115 minutes ago, and n = 44 is 47 minutes
      // ago.
      const QDateTime at = now.addSecs(-qint64(kSeeded - n) * 47 * 60);
      // n from 0 to 29 are READ. From 30 to 44, the multiples of 3 (30, 33, 36, 39, 42) are
      // RECEIVED and the other ten are SENT.
      const QString status = n < 30       ? QStringLiteral("READ")
                             : n % 3 == 0 ? QStringLiteral("RECEIVED")
                                          : QStringLiteral("SENT");
      records.append(entry(store.nextId(), userId, kSamples[n % kSampleCount], at, status));
    }
  }
  store.load({{kInbox, records}});
}

bool ownedBy(const QJsonObject& record, qint64 userId) {
  return record.value(QStringLiteral("recipientUserId")).toString() == QString::number(userId);
}

}  // namespace

void installNotificationRoutes(FakeWmsServer& server) {
  FakeStore& store = server.store();
  seedInboxes(store);

  server.router().add("GET", "/app/v1/notifications", [&store](FakeCall& c) {
    const QJsonArray all = store.all(kInbox);
    QJsonArray mine;
    // Walks store.all from its end, so the caller's entries come out in reverse store order before
    // FakeStore::page cuts the requested page.
    for (auto it = all.end(); it != all.begin();) {
      const QJsonObject record = (--it)->toObject();
      if (ownedBy(record, c.userId)) mine.append(record);
    }
    return FakeResponse::json(FakeStore::page(mine, c.request.query));
  });

  server.router().add("POST", "/app/v1/notifications:markRead", [&store](FakeCall& c) {
    const QJsonValue ids = c.request.jsonBody()->value(QStringLiteral("recipientIds"));
    // A missing recipientIds marks every unread entry of the caller; any non-array value is
    // refused.
    if (!ids.isUndefined() && !ids.isArray())
      return FakeResponse::badRequest(
          {QStringLiteral("接收人必须是列表"), QStringLiteral("recipientIds must be a list")});
    QStringList wanted;
    for (const QJsonValue& id : ids.toArray())
      wanted << (id.isString() ? id.toString() : QString::number(id.toInteger()));
    for (const QJsonValue& value : store.all(kInbox)) {
      QJsonObject record = value.toObject();
      if (!ownedBy(record, c.userId)) continue;
      // An empty wanted list, from a missing key or an empty array, selects all of the caller's
      // entries. Ids of other users' entries are skipped by the ownership check above.
      if (!wanted.isEmpty() && !wanted.contains(record.value(QStringLiteral("id")).toString()))
        continue;
      // Entries already read are skipped, so their original readAt is kept.
      if (record.value(QStringLiteral("status")).toString() == QLatin1String("READ")) continue;
      record.insert(QStringLiteral("status"), QStringLiteral("READ"));
      record.insert(QStringLiteral("readAt"), FakeStore::now());
      store.update(kInbox, record);
    }
    return FakeResponse::json({});
  });
}

// Uses the next store id, stores the entry through store.load as SENT, and then publishes an event
// naming only this user. It returns the stored record.
QJsonObject publishInboxNotification(FakeWmsServer& server, qint64 userId, const QString& title,
                                     const QString& content) {
  FakeStore& store = server.store();
  const qint64 id = store.nextId();
  QJsonObject record{{"id", QString::number(id)},
                     {"messageId", QString::number(id + 50000)},
                     {"recipientUserId", QString::number(userId)},
                     {"title", title},
                     {"content", content},
                     {"status", QStringLiteral("SENT")},
                     {"createdAt", FakeStore::now()}};
  store.load({{kInbox, QJsonArray{record}}});
  server.publishEvent({{"type", QStringLiteral("notification")},
                       {"title", title},
                       {"userIds", QJsonArray{userId}}});
  return record;
}

void publishSampleNotifications(FakeWmsServer& server) {
  // Static, so it is shared by every server in the process and advances by one per call, cycling
  // through the eight samples; every user gets the same sample in one call.
  static int next = 0;
  const Sample& sample = kSamples[next++ % kSampleCount];
  for (const QJsonValue& user : server.store().all(QStringLiteral("users")))
    publishInboxNotification(server, FakeStore::idOf(user.toObject()),
                             QString::fromUtf8(sample.title), QString::fromUtf8(sample.content));
}
