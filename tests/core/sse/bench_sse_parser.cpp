// Prints what reading the event stream costs: a burst of notification events delivered in
// network-sized reads, and the same bytes in tiny reads (the worst case of a slow connection).

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "core/sse/sse_parser.h"

namespace {

// Builds `events` blocks, each a comment line, an event line and one data line closed by a blank
// line; the check in measure expects exactly one message per block, and the index in the title
// keeps each block's data distinct.
QByteArray burst(int events) {
  QByteArray out;
  for (int i = 0; i < events; ++i) {
    out += ": keep-alive\n";
    out += "event: wms-event\n";
    out += "data: {\"title\":\"拣货单 OUT-" + QByteArray::number(i) +
           " 已完成\",\"userIds\":[7,9007199254740993],\"kind\":\"picking\"}\n\n";
  }
  return out;
}

// Feeds the bytes to a fresh parser 20 times in reads of readSize bytes, the last one shorter,
// then prints bytes and events per second over all runs. For example, 1000 bytes in reads of 7
// make 142 reads of 7 and one of 6.
void measure(const char* label, const QByteArray& bytes, int readSize, int events) {
  const int runs = 20;
  QElapsedTimer timer;
  timer.start();
  qsizetype delivered = 0;
  for (int r = 0; r < runs; ++r) {
    SseParser parser;
    for (qsizetype at = 0; at < bytes.size(); at += readSize)
      delivered += parser
                       .feed(QByteArrayView(bytes).sliced(
                           at, std::min<qsizetype>(readSize, bytes.size() - at)))
                       .messages.size();
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  // A shortfall is reported on stderr, but the timings are still printed.
  if (delivered != qsizetype(runs) * events) std::fprintf(stderr, "lost events!\n");
  std::printf("%-28s %8.1f MB/s  %9.0f events/s  %6.2f us/event\n", label,
              double(bytes.size()) * runs / seconds / 1e6, delivered / seconds,
              seconds * 1e6 / delivered);
}

}  // namespace

int main() {
  const int events = 20000;
  const QByteArray bytes = burst(events);
  std::printf("event stream parser, %d events, %.1f MB\n", events, bytes.size() / 1e6);
  measure("reads of 16 KiB", bytes, 16 * 1024, events);
  measure("reads of 1 KiB", bytes, 1024, events);
  measure("reads of 7 bytes", bytes, 7, events);
  return 0;
}
