/*
 * Serves the wave endpoints of the fake server over the "waves" collection: paged list, detail,
 * run and cancel. Each wave embeds its member pickings, and each member also exists as a separate
 * "stockPickings" record matched by pickingNumber. storeMemberPicking creates that record during
 * seeding, and followMember copies a member's state onto it whenever run or cancel changes the
 * member. Members carry a failuresLeft counter that makes run fail them; shown removes it before
 * any wave reaches the client. Install seeds forty-five waves only while the collection is empty.
 */
#include <QJsonArray>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kWaves = QStringLiteral("waves");
const QString kPickings = QStringLiteral("stockPickings");
// How many more runs a member fails; kept in the stored record only.
const QString kFailuresLeft = QStringLiteral("failuresLeft");

QJsonObject line(const char* sku, int qty) {
  return {{"skuCode", QLatin1String(sku)}, {"totalQty", QString::number(qty)}};
}

// A member picking. The first wave's first members are sample pickings; the others show the
// wave's own numbering (one with a slash and a blank, as some partners' numbers have) and are
// stored as pickings of their own.
QJsonObject member(const QString& number, const QString& partner, const QString& state,
                   QJsonArray lines, int failuresLeft = 0, const QString& error = {}) {
  // The failure counter is stored with the member until shown strips it; errorMessage is set only
  // when one is given.
  QJsonObject picking{{"pickingNumber", number},
                      {"partnerCode", partner},
                      {"derivedState", state},
                      {"lines", lines},
                      {kFailuresLeft, failuresLeft}};
  if (!error.isEmpty()) picking.insert(QStringLiteral("errorMessage"), error);
  return picking;
}

// The picking behind a member, so that the outbound page finds it by its number; older than the
// sample pickings, so the recent lists still start with those.
void storeMemberPicking(FakeStore& store, const QJsonObject& member) {
  const QString number = member.value(QStringLiteral("pickingNumber")).toString();
  // A picking that already exists under this number is left as it is, so the first wave's OUT-
  // members reuse the sample pickings instead of duplicating them.
  if (store.findBy(kPickings, QStringLiteral("pickingNumber"), number)) return;
  const QString state = member.value(QStringLiteral("derivedState")).toString();
  QJsonArray moves;
  // Each member line becomes one move with a fresh id from the store's counter, planned for the
  // line's total and in the member's state, between locations 101 and 105.
  for (const QJsonValue& v : member.value(QStringLiteral("lines")).toArray()) {
    const QJsonObject line = v.toObject();
    moves.append(QJsonObject{{"id", QString::number(store.nextId())},
                             {"productCode", line.value(QStringLiteral("skuCode"))},
                             {"plannedQuantity", line.value(QStringLiteral("totalQty"))},
                             {"state", state},
                             {"sourceLocationId", QStringLiteral("101")},
                             {"destinationLocationId", QStringLiteral("105")},
                             {"tenantId", QStringLiteral("1")}});
  }
  store.insert(kPickings,
               {{"pickingNumber", number},
                {"pickingType", QStringLiteral("OUTGOING")},
                {"derivedState", state},
                {"fromWarehouseCode", QStringLiteral("WH-SH")},
                {"partnerCode", member.value(QStringLiteral("partnerCode"))},
                {"sourceLocationId", QStringLiteral("101")},
                {"destinationLocationId", QStringLiteral("105")},
                {"moves", moves},
                {"tenantId", QStringLiteral("1")}},
               true);
}

// A member's new state reaches its picking (and the picking's moves).
void followMember(FakeStore& store, const QJsonObject& member) {
  auto picking = store.findBy(kPickings, QStringLiteral("pickingNumber"),
                              member.value(QStringLiteral("pickingNumber")).toString());
  // A member without a picking record is skipped.
  if (!picking) return;
  const QJsonValue state = member.value(QStringLiteral("derivedState"));
  picking->insert(QStringLiteral("derivedState"), state);
  QJsonArray moves;
  // Every move takes the member's state too, so picking and moves show the same state after the
  // update.
  for (const QJsonValue& m : picking->value(QStringLiteral("moves")).toArray()) {
    QJsonObject move = m.toObject();
    move.insert(QStringLiteral("state"), state);
    moves.append(move);
  }
  picking->insert(QStringLiteral("moves"), moves);
  store.update(kPickings, *picking);
}

// Forty-five waves over all four statuses: drafts to run (some with members that fail their
// first run, one without members), running waves with failed members to retry, completed and
// cancelled ones.
void seedWaves(FakeStore& store) {
  static const char* const kStatuses[] = {"WAVE_DRAFT", "WAVE_RUNNING", "WAVE_COMPLETED",
                                          "WAVE_DRAFT", "WAVE_CANCELLED"};
  static const char* const kPartners[] = {"CUST-华东-001", "CUST-NORTH-07", "", "客户-深圳-12"};
  static const char* const kSkus[] = {"SKU-1001", "SKU-1002", "SKU-2001", "SKU-3001"};
  for (int i = 0; i < 45; ++i) {
    const QString status = QLatin1String(kStatuses[i % 5]);
    QJsonArray pickings;
    // Members per wave: none for i = 3, otherwise 2 to 5 by i % 4; i = 0 has 2 and i = 1 has 3.
    const int members = i == 3 ? 0 : 2 + i % 4;
    for (int m = 0; m < members; ++m) {
      // The first two members of wave 0 are OUT-20261214-002 and -003. Any other second member is
      // numbered like WP/0011 B (i = 1, m = 1), and the rest like WP-0010.
      const QString number =
          i == 0 && m < 2 ? QStringLiteral("OUT-20261214-00%1").arg(m + 2)
          : m == 1        ? QStringLiteral("WP/%1 B").arg(i * 10 + m, 4, 10, QLatin1Char('0'))
                          : QStringLiteral("WP-%1").arg(i * 10 + m, 4, 10, QLatin1Char('0'));
      const QString partner = QString::fromUtf8(kPartners[(i + m) % 4]);
      // Every member has one line, and even-numbered members get a second line with the next SKU:
      // for i = 1, m = 0 that is SKU-1002 qty 8, then SKU-2001 qty 2.
      QJsonArray lines{line(kSkus[(i + m) % 4], (i * 7 + m * 3) % 40 + 1)};
      if (m % 2 == 0) lines.append(line(kSkus[(i + m + 1) % 4], (i + m) % 9 + 1));
      // Members start CONFIRMED, which stays the state of draft and cancelled waves' members.
      QString state = QStringLiteral("CONFIRMED");
      int failuresLeft = 0;
      QString error;
      // Drafts fall at i % 5 of 0 and 3: i = 10 has four members and only m = 3 fails once, while
      // odd drafts such as i = 5 have none to fail.
      if (status == QLatin1String("WAVE_DRAFT")) {
        // Every other draft has a member short of stock on its first run.
        failuresLeft = (i % 2 == 0 && m == members - 1) ? 1 : 0;
      } else if (status == QLatin1String("WAVE_RUNNING")) {
        // The failed first member stands CHECKED with a message but has no failures left, so the
        // next run completes it.
        const bool failed = m == 0;
        state = failed ? QStringLiteral("CHECKED") : QStringLiteral("DONE");
        if (failed)
          error = i % 2 ? QStringLiteral("库存不足：SKU-1001 缺 3 件")
                        : QStringLiteral("Carrier label not printed");
      } else if (status == QLatin1String("WAVE_COMPLETED")) {
        state = QStringLiteral("DONE");
      }
      pickings.append(member(number, partner, state, lines, failuresLeft, error));
      storeMemberPicking(store, pickings.last().toObject());
    }
    // remark is Afternoon when i is a multiple of three.
    store.insert(
        kWaves,
        {{"waveNumber", QStringLiteral("WV-20261214-%1").arg(i + 1, 3, 10, QLatin1Char('0'))},
         {"status", status},
         {"pickings", pickings},
         {"remark", i % 3 ? QStringLiteral("上午批次") : QStringLiteral("Afternoon")},
         {"tenantId", QStringLiteral("1")},
         {"createdAt", FakeStore::now()}});
  }
}

// The wave as the client sees it: without what only the demo keeps.
QJsonObject shown(QJsonObject wave) {
  // wave is a copy, so the stored record keeps failuresLeft; only this copy's members lose it.
  QJsonArray pickings;
  for (const QJsonValue& value : wave.value(QStringLiteral("pickings")).toArray()) {
    QJsonObject picking = value.toObject();
    picking.remove(kFailuresLeft);
    pickings.append(picking);
  }
  wave.insert(QStringLiteral("pickings"), pickings);
  return wave;
}

// Open means any state but DONE or CANCELLED, so CONFIRMED, CHECKED and a failed PICKED member are
// all run again, or reset on cancel.
bool isOpen(const QJsonObject& picking) {
  const QString state = picking.value(QStringLiteral("derivedState")).toString();
  return state != QLatin1String("DONE") && state != QLatin1String("CANCELLED");
}

FakeResponse wrongState(const QJsonObject& wave) {
  return FakeResponse::error(400, QStringLiteral("INVALID_STATE"),
                             {QStringLiteral("波次 %1 当前状态为 %2，不能执行此操作")
                                  .arg(wave.value(QStringLiteral("waveNumber")).toString(),
                                       wave.value(QStringLiteral("status")).toString()),
                              QStringLiteral("wave %1 is %2: not possible now")
                                  .arg(wave.value(QStringLiteral("waveNumber")).toString(),
                                       wave.value(QStringLiteral("status")).toString())});
}

}  // namespace

void installWaveRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();
  if (store.all(kWaves).isEmpty()) seedWaves(store);

  r.add("GET", "/app/v1/waves", [&store](FakeCall& c) {
    FakeSaid error;
    auto page = store.listPage(kWaves, c.request.query, &error);
    // Paging and filtering run on the stored records; failuresLeft is stripped only from the items
    // of the resulting page.
    if (!page) return FakeResponse::badRequest(error);
    QJsonArray items;
    for (const QJsonValue& wave : page->value(QStringLiteral("items")).toArray())
      items.append(shown(wave.toObject()));
    page->insert(QStringLiteral("items"), items);
    return FakeResponse::json(*page);
  });

  r.add("GET", "/app/v1/waves/{id}", [&store](FakeCall& c) {
    const auto id = c.idParam();
    const auto found = id ? store.find(kWaves, *id) : std::nullopt;
    return found ? FakeResponse::json(shown(*found))
                 : FakeResponse::notFound({QStringLiteral("波次"), QStringLiteral("wave")});
  });

  // Validates the open members one by one: a member that still has a failure to give fails with
  // its reason and keeps the wave running; once none is open the wave is completed.
  r.add("POST", "/app/v1/waves/{id}:run", [&server, &store](FakeCall& c) {
    const auto id = c.idParam();
    const auto found = id ? store.find(kWaves, *id) : std::nullopt;
    if (!found) return FakeResponse::notFound({QStringLiteral("波次"), QStringLiteral("wave")});
    const QString status = found->value(QStringLiteral("status")).toString();
    // Only draft and running waves can run; a completed or cancelled one gets INVALID_STATE.
    if (status != QLatin1String("WAVE_DRAFT") && status != QLatin1String("WAVE_RUNNING"))
      return wrongState(*found);
    int succeeded = 0;
    QJsonArray failures;
    QJsonArray pickings;
    for (const QJsonValue& value : found->value(QStringLiteral("pickings")).toArray()) {
      QJsonObject picking = value.toObject();
      // Members already DONE or CANCELLED are copied unchanged and count as neither succeeded nor
      // failed.
      if (isOpen(picking)) {
        const int left = picking.value(kFailuresLeft).toInt();
        // A member with failures left uses one up and fails in PICKED, which is still open, so the
        // next run retries it. Seeded wave 0 shows the path: its first run has 1 success and 1
        // failure and leaves the wave running. The second run finds only the failed member open,
        // it succeeds, and the wave completes.
        if (left > 0) {
          picking.insert(kFailuresLeft, left - 1);
          picking.insert(QStringLiteral("derivedState"), QStringLiteral("PICKED"));
          picking.insert(QStringLiteral("errorMessage"),
                         QStringLiteral("库存不足 / short of stock: %1")
                             .arg(picking.value(QStringLiteral("pickingNumber")).toString()));
          // The failure reported to the client is the member as updated, without the counter.
          QJsonObject failure = picking;
          failure.remove(kFailuresLeft);
          failures.append(failure);
        } else {
          picking.insert(QStringLiteral("derivedState"), QStringLiteral("DONE"));
          picking.remove(QStringLiteral("errorMessage"));
          ++succeeded;
        }
        // Only members this run changed are mirrored to their pickings.
        followMember(store, picking);
      }
      pickings.append(picking);
    }
    QJsonObject updated = *found;
    updated.insert(QStringLiteral("pickings"), pickings);
    // The wave completes when this run had no failures, which includes a wave with no open
    // members: seeded wave 3 has none and completes with 0 succeeded and 0 failed.
    updated.insert(QStringLiteral("status"), failures.isEmpty() ? QStringLiteral("WAVE_COMPLETED")
                                                                : QStringLiteral("WAVE_RUNNING"));
    updated.insert(QStringLiteral("updatedAt"), FakeStore::now());
    updated.insert(QStringLiteral("updatedBy"), QString::number(c.userId));
    store.update(kWaves, updated);
    // The run event goes only to the caller.
    server.publishEvent({{"type", QStringLiteral("wave.run")},
                         {"title", QStringLiteral("波次 %1 已执行")
                                       .arg(found->value(QStringLiteral("waveNumber")).toString())},
                         {"waveId", found->value(QStringLiteral("id"))},
                         {"userIds", QJsonArray{c.userId}}});
    return FakeResponse::json(
        {{"succeeded", succeeded}, {"failed", int(failures.size())}, {"failures", failures}});
  });

  // Only a draft can be cancelled; its members go back to confirmed.
  r.add("POST", "/app/v1/waves/{id}:cancel", [&store](FakeCall& c) {
    const auto id = c.idParam();
    const auto found = id ? store.find(kWaves, *id) : std::nullopt;
    if (!found) return FakeResponse::notFound({QStringLiteral("波次"), QStringLiteral("wave")});
    // Only drafts cancel. Open members go back to CONFIRMED both in the wave and in their picking
    // records, while finished ones stay as they were. Unlike run, cancel publishes no event and
    // sets no updatedBy.
    if (found->value(QStringLiteral("status")).toString() != QLatin1String("WAVE_DRAFT"))
      return wrongState(*found);
    QJsonArray pickings;
    for (const QJsonValue& value : found->value(QStringLiteral("pickings")).toArray()) {
      QJsonObject picking = value.toObject();
      if (isOpen(picking)) {
        picking.insert(QStringLiteral("derivedState"), QStringLiteral("CONFIRMED"));
        followMember(store, picking);
      }
      pickings.append(picking);
    }
    QJsonObject updated = *found;
    updated.insert(QStringLiteral("pickings"), pickings);
    updated.insert(QStringLiteral("status"), QStringLiteral("WAVE_CANCELLED"));
    updated.insert(QStringLiteral("updatedAt"), FakeStore::now());
    store.update(kWaves, updated);
    return FakeResponse::json({});
  });
}
