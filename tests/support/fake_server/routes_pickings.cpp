/*
 * Serves the demo server's picking routes over the shared store: listing, lookup by id or by
 * number, a picking's cartons, creation, and one POST route for each row of the state table.
 * Creation checks the moves, the amount limit, a scripted fault, transfer quantities and stock, in
 * that order, then stores the picking as DRAFT and numbers it from the id the store assigned. Each
 * action route checks a scripted fault, that the picking exists and that its state is one the row
 * accepts. It then runs the action's own work: a stock recheck and stock moves for validate,
 * carton replacement for pack. Last it writes the new state onto the picking and every move, and
 * publishes an event to the calling user.
 */
#include <QJsonArray>
#include <algorithm>

#include "support/fake_server/fake_wms_server.h"

namespace {

const QString kPickings = QStringLiteral("stockPickings");
const QString kCartons = QStringLiteral("stockCartons");

// One row of the state table: `action` is the route suffix, `from` lists the derivedState values
// it accepts, `to` is the state it sets.
struct Transition {
  const char* action;
  QStringList from;
  const char* to;
  const char* done;  // the event title's verb
};

// The state rules of the demo server: a plausible warehouse flow, strict enough that a refused
// action can be seen in the client.
const QList<Transition>& transitions() {
  // Built once on first call and shared by all routes. Pack accepts PACKED, so a picking can be
  // packed again. No row accepts DONE or CANCELLED, so those states are final. Example: a DRAFT
  // picking asked to "pick" is refused, because pick accepts only CONFIRMED.
  static const QList<Transition> list = {
      {"confirm", {"DRAFT"}, "CONFIRMED", "已确认"},
      {"pick", {"CONFIRMED"}, "PICKED", "已拣货"},
      {"check", {"CONFIRMED", "PICKED"}, "CHECKED", "已复核"},
      {"pack", {"CONFIRMED", "PICKED", "CHECKED", "PACKED"}, "PACKED", "已打包"},
      {"validate", {"CONFIRMED", "PICKED", "CHECKED", "PACKED"}, "DONE", "已完成"},
      {"cancel", {"DRAFT", "CONFIRMED", "PICKED", "CHECKED", "PACKED"}, "CANCELLED", "已取消"},
  };
  return list;
}

// Works on a copy: the store is untouched until the caller saves the result. A picking without a
// moves array gets an empty "moves" array.
QJsonObject withState(QJsonObject picking, const QString& state) {
  picking.insert(QStringLiteral("derivedState"), state);
  QJsonArray moves;
  for (const QJsonValue& m : picking.value(QStringLiteral("moves")).toArray()) {
    QJsonObject move = m.toObject();
    move.insert(QStringLiteral("state"), state);
    moves.append(move);
  }
  picking.insert(QStringLiteral("moves"), moves);
  return picking;
}

// An int64 field, given as decimal text (as the wire has it) or as a number.
qint64 int64Of(const QJsonValue& v) {
  // "42" and 42 both give 42; text that is not a number gives 0.
  return v.isString() ? v.toString().toLongLong() : v.toInteger();
}

// Code answered with 400 by both creation and pack when an amount is beyond the limit.
const QString kOutOfRange = QStringLiteral("AMOUNT_OUT_OF_RANGE");

// Why a pack's quantities or weights are refused as beyond the amount limit; nothing when none is.
FakeSaid packAmountRefusal(const QJsonObject& body) {
  // Goes carton by carton: the gross weight first, then the line quantities. It stops at the first
  // refusal, and consumables are checked only after every carton passes.
  for (const QJsonValue& v : body.value(QStringLiteral("cartons")).toArray()) {
    const QJsonObject carton = v.toObject();
    FakeSaid beyond =
        amountRefusal(carton.value(QStringLiteral("grossWeightG")), QStringLiteral("grossWeightG"));
    // Once a line is refused, the rest are skipped, so the first refusal is the one kept.
    for (const QJsonValue& l : carton.value(QStringLiteral("lines")).toArray())
      if (!beyond)
        beyond = amountRefusal(l.toObject().value(QStringLiteral("quantity")),
                               QStringLiteral("quantity"));
    if (beyond) return beyond;
  }
  for (const QJsonValue& v : body.value(QStringLiteral("consumables")).toArray()) {
    const FakeSaid beyond =
        amountRefusal(v.toObject().value(QStringLiteral("quantity")), QStringLiteral("quantity"));
    if (beyond) return beyond;
  }
  // An empty FakeSaid tests false, which callers read as nothing refused.
  return {};
}

// A pack replaces the picking's cartons. The consumables used are taken from their stock on the
// first pack only: packing again re-arranges the same goods, as the client tells the user.
FakeResponse storePack(FakeStore& store, const QJsonObject& picking, const QJsonObject& body) {
  const QString pickingId = picking.value(QStringLiteral("id")).toString();
  // The number of cartons removed decides it: zero means the picking had none, so this is its
  // first pack. Cartons from any source count.
  const bool firstPack = store.removeBy(kCartons, QStringLiteral("pickingId"), pickingId) == 0;
  if (firstPack) {
    for (const QJsonValue& v : body.value(QStringLiteral("consumables")).toArray()) {
      const QJsonObject usage = v.toObject();
      auto consumable = store.find(QStringLiteral("consumables"),
                                   int64Of(usage.value(QStringLiteral("consumableId"))));
      // An unknown consumable id is skipped without error.
      if (!consumable) continue;
      const qint64 onHand = int64Of(consumable->value(QStringLiteral("quantity")));
      const qint64 used = int64Of(usage.value(QStringLiteral("quantity")));
      // Clamped at zero and stored as text: with 3 on hand and 5 used, it stores "0", not "-2".
      consumable->insert(QStringLiteral("quantity"),
                         QString::number(std::max<qint64>(0, onHand - used)));
      store.update(QStringLiteral("consumables"), *consumable);
    }
  }
  for (const QJsonValue& v : body.value(QStringLiteral("cartons")).toArray()) {
    QJsonObject carton = v.toObject();
    carton.insert(QStringLiteral("pickingId"), pickingId);
    QJsonArray lines;
    for (const QJsonValue& l : carton.value(QStringLiteral("lines")).toArray()) {
      QJsonObject line = l.toObject();
      // Every line gets a fresh store id, even when the client sent one.
      line.insert(QStringLiteral("id"), QString::number(store.nextId()));
      lines.append(line);
    }
    carton.insert(QStringLiteral("lines"), lines);
    store.insert(kCartons, carton);
  }
  return FakeResponse::json({});
}

}  // namespace

void installPickingRoutes(FakeWmsServer& server) {
  FakeRouter& r = server.router();
  FakeStore& store = server.store();

  r.add("GET", "/app/v1/stock-pickings", [&store](FakeCall& c) {
    FakeSaid error;
    // listPage fills `error` when it rejects the query, and that error is answered with 400.
    const auto page = store.listPage(kPickings, c.request.query, &error);
    return page ? FakeResponse::json(*page) : FakeResponse::badRequest(error);
  });
  r.add("GET", "/app/v1/stock-pickings/by-number/{number}", [&store](FakeCall& c) {
    // Exact text match on pickingNumber; the 404 message names the number asked for.
    const auto p = store.findBy(kPickings, QStringLiteral("pickingNumber"), c.param("number"));
    return p ? FakeResponse::json(*p)
             : FakeResponse::notFound({QStringLiteral("出库单 ") + c.param("number"),
                                       QStringLiteral("picking ") + c.param("number")});
  });
  r.add("GET", "/app/v1/stock-pickings/{id}", [&store](FakeCall& c) {
    const auto id = c.idParam();
    // A missing or non-numeric id gives the same 404 as an unknown picking.
    const auto p = id ? store.find(kPickings, *id) : std::nullopt;
    return p ? FakeResponse::json(*p)
             : FakeResponse::notFound({QStringLiteral("出库单"), QStringLiteral("picking")});
  });
  r.add("GET", "/app/v1/stock-pickings/{pickingId}/cartons", [&store](FakeCall& c) {
    QJsonArray items;
    // Compared as text. An unknown picking gives an empty list, not a 404.
    for (const QJsonValue& v : store.all(kCartons))
      if (v.toObject().value(QStringLiteral("pickingId")).toString() == c.param("pickingId"))
        items.append(v);
    return FakeResponse::json({{"items", items}});
  });
  // A stocktake or transfer that would take stock below zero is refused with 409; a move beyond
  // the amount limit, and a transfer of less than one piece, with 400.
  r.add("POST", "/app/v1/stock-pickings", [&server, &store](FakeCall& c) {
    // The picking comes from the body's "data" object.
    QJsonObject picking = c.request.jsonBody()->value(QStringLiteral("data")).toObject();
    if (picking.value(QStringLiteral("moves")).toArray().isEmpty()) {
      return FakeResponse::badRequest({QStringLiteral("出库单至少需要一条明细"),
                                       QStringLiteral("a picking needs at least one move")});
    }
    // A client-sent id is dropped so the store assigns one.
    picking.remove(QStringLiteral("id"));
    // The amount limit is checked before the fault check, so an out-of-range move gets 400 even
    // when a fault is scripted.
    for (const QJsonValue& m : picking.value(QStringLiteral("moves")).toArray()) {
      const FakeSaid beyond = amountRefusal(m.toObject().value(QStringLiteral("plannedQuantity")),
                                            QStringLiteral("plannedQuantity"));
      if (beyond) return FakeResponse::error(400, kOutOfRange, beyond);
    }
    const QString type = picking.value(QStringLiteral("pickingType")).toString();
    if (server.actionFault(QStringLiteral("create"), type))
      return FakeResponse::error(
          503, QStringLiteral("SCRIPTED_FAULT"),
          {QStringLiteral("服务不可用"), QStringLiteral("service unavailable")});
    // Only INTERNAL transfers need at least one piece per move: "2" passes, "0" is refused.
    // Adjustments skip this check.
    if (type == QLatin1String("INTERNAL")) {
      for (const QJsonValue& m : picking.value(QStringLiteral("moves")).toArray())
        if (int64Of(m.toObject().value(QStringLiteral("plannedQuantity"))) < 1)
          return FakeResponse::badRequest({QStringLiteral("调拨数量必须大于 0"),
                                           QStringLiteral("a transfer moves at least one piece")});
    }
    const FakeSaid shortfall = stockShortfall(store, picking);
    if (shortfall) return FakeResponse::error(409, QStringLiteral("STOCK_INSUFFICIENT"), shortfall);
    // Set before the insert so the stored picking is DRAFT from the start, moves included.
    picking = withState(picking, QStringLiteral("DRAFT"));
    picking.insert(QStringLiteral("createdBy"), QString::number(c.userId));
    // Numbered by the id the store gives it.
    picking = store.insert(kPickings, picking);
    // The number needs the id, which exists only after the insert, so the picking is updated
    // again. Example: id "57" gives "ADJ-57" for INVENTORY_ADJUSTMENT and "INT-57" for any other
    // type.
    picking.insert(QStringLiteral("pickingNumber"),
                   (type == QLatin1String("INVENTORY_ADJUSTMENT") ? QStringLiteral("ADJ-")
                                                                  : QStringLiteral("INT-")) +
                       picking.value(QStringLiteral("id")).toString());
    store.update(kPickings, picking);
    return FakeResponse::json(picking);
  });

  // One route per row, such as ".../{id}:confirm". The row is captured by value, so each route
  // keeps its own.
  for (const Transition& t : transitions()) {
    r.add("POST", QStringLiteral("/app/v1/stock-pickings/{id}:") + QLatin1String(t.action),
          [&server, &store, t](FakeCall& c) {
            const auto id = c.idParam();
            const auto found = id ? store.find(kPickings, *id) : std::nullopt;
            // The fault is checked before existence, so a scripted fault answers 503 even for an
            // unknown id. The type is then empty.
            if (server.actionFault(
                    QLatin1String(t.action),
                    found ? found->value(QStringLiteral("pickingType")).toString() : QString()))
              return FakeResponse::error(
                  503, QStringLiteral("SCRIPTED_FAULT"),
                  {QStringLiteral("服务不可用"), QStringLiteral("service unavailable")});
            if (!found)
              return FakeResponse::notFound({QStringLiteral("出库单"), QStringLiteral("picking")});
            const QString state = found->value(QStringLiteral("derivedState")).toString();
            const QString number = found->value(QStringLiteral("pickingNumber")).toString();
            // Example: a DONE picking asked to cancel answers 400 INVALID_STATE with "<number> is
            // done: cannot cancel".
            if (!t.from.contains(state)) {
              return FakeResponse::error(
                  400, QStringLiteral("INVALID_STATE"),
                  {QStringLiteral("出库单 %1 当前状态为 %2，不能执行此操作").arg(number, state),
                   QStringLiteral("%1 is %2: cannot %3")
                       .arg(number, state.toLower(), QLatin1String(t.action))});
            }
            // The stock may have changed since the picking was made: checked again.
            const FakeSaid shortfall = QLatin1String(t.action) == QLatin1String("validate")
                                           ? stockShortfall(store, *found)
                                           : FakeSaid();
            if (shortfall)
              return FakeResponse::error(409, QStringLiteral("STOCK_INSUFFICIENT"), shortfall);
            // Amounts are checked before storePack, so a refused pack leaves the cartons and
            // consumable stock as they were.
            if (QLatin1String(t.action) == QLatin1String("pack")) {
              const FakeSaid beyond = packAmountRefusal(*c.request.jsonBody());
              if (beyond) return FakeResponse::error(400, kOutOfRange, beyond);
              storePack(store, *found, *c.request.jsonBody());
            }
            // Built from the picking read before the pack; storePack touches only cartons and
            // consumables, so nothing is lost.
            QJsonObject updated = withState(*found, QLatin1String(t.to));
            updated.insert(QStringLiteral("updatedBy"), QString::number(c.userId));
            store.update(kPickings, updated);
            // Runs after the update, using the picking whose moves now say DONE.
            if (QLatin1String(t.action) == QLatin1String("validate"))
              applyValidatedStockMoves(store, updated);
            // The event type is "stock-picking.<action>" and it is addressed only to the user who
            // acted.
            server.publishEvent(
                {{"type", QStringLiteral("stock-picking.") + QLatin1String(t.action)},
                 {"title", QStringLiteral("单据 %1 %2").arg(number, QString::fromUtf8(t.done))},
                 {"pickingId", found->value(QStringLiteral("id"))},
                 {"userIds", QJsonArray{c.userId}}});
            return FakeResponse::json({});
          });
  }
}
