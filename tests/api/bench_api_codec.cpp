// Prints what reading and writing a large picking list costs: the server's biggest replies are
// picking lists with their moves.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "api/app/service/v1/stock_picking.h"

namespace {

// Builds a reply in the shape the list decoder reads: `pickings` entries under "items", each
// holding `moves` move objects, with "total" as a decimal string. With 1000 × 10 that is 10000
// moves. Move ids p*100+m stay distinct only while `moves` is at most 100. Picking ids are decimal
// strings counting up from one large 64-bit start.
QJsonObject pickingList(int pickings, int moves) {
  QJsonArray items;
  for (int p = 0; p < pickings; ++p) {
    QJsonArray moveArray;
    for (int m = 0; m < moves; ++m)
      moveArray.append(QJsonObject{{"id", QString::number(p * 100 + m)},
                                   {"productCode", QStringLiteral("SKU-%1").arg(m)},
                                   {"plannedQuantity", m + 1},
                                   {"state", "CONFIRMED"},
                                   {"createdAt", "2024-05-01T08:00:00Z"}});
    items.append(QJsonObject{{"id", QString::number(9007199254740993LL + p)},
                             {"pickingNumber", QStringLiteral("OUT-%1").arg(p)},
                             {"pickingType", "OUTGOING"},
                             {"derivedState", "PICKED"},
                             {"partnerCode", "P1"},
                             {"moves", moveArray}});
  }
  return QJsonObject{{"items", items}, {"total", QString::number(pickings)}};
}

// Average wall time of one call of `work`, in milliseconds: the nanoseconds over all runs, divided
// by 1e6 and then by `runs`, so `runs` must be above zero. The loop's own cost is timed along with
// the work.
template <class F>
double millisecondsPerRun(int runs, F&& work) {
  QElapsedTimer timer;
  timer.start();
  for (int i = 0; i < runs; ++i) work();
  return double(timer.nsecsElapsed()) / 1e6 / runs;
}

}  // namespace

int main() {
  const int pickings = 1000, moves = 10, runs = 20;
  const QJsonObject json = pickingList(pickings, moves);
  InventoryServiceV1ListStockPickingResponse reply;
  // The measurements feed each other. The write serialises the reply read here, and the third
  // measurement decodes the text that write produced, so these steps must stay in this order.
  const double read = millisecondsPerRun(
      runs, [&] { reply = InventoryServiceV1ListStockPickingResponse::fromJson(json); });
  QByteArray text;
  const double write = millisecondsPerRun(runs, [&] { text = reply.toJson(); });
  const double parseAndRead = millisecondsPerRun(runs, [&] {
    reply = InventoryServiceV1ListStockPickingResponse::fromJson(
        QJsonDocument::fromJson(text).object());
  });
  // Each hash is folded in and the total is printed, masked to its low four bits, so the hashing
  // result is used.
  size_t hash = 0;
  const double hashing = millisecondsPerRun(runs, [&] { hash ^= qHash(reply); });
  std::printf("picking list of %d pickings x %d moves (%lld bytes of JSON)\n", pickings, moves,
              static_cast<long long>(text.size()));
  std::printf("  read from decoded JSON   %8.2f ms\n", read);
  std::printf("  write as JSON text       %8.2f ms\n", write);
  std::printf("  decode text and read     %8.2f ms\n", parseAndRead);
  std::printf("  hash                     %8.2f ms (%zx)\n", hashing, hash & 0xf);
  return 0;
}
