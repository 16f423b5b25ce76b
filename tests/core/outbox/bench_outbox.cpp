// Prints what the offline queue costs at 10, 1,000, 5,000, 10,000 and 50,000 stored operations, on
// its SQLite file in a temporary folder: the start (opening and checking the file, reading what
// waits and taking it into the index: the open and first count) and the longest time the event
// loop waited for a turn meanwhile, a page asking what waits for its records as it starts
// included; one enqueue onto a queue of that length; the whole drain through handlers that finish
// at once and its cost per replayed operation, and the longest time the event loop waited for a
// turn during that drain (a 0 ms timer ticks whenever the loop runs). Last, the start at 50,000
// against the start at 5,000.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <map>

#include "core/outbox/outbox_service.h"
#include "core/utilities/console.h"
#include "support/outbox/queue_filler.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"

namespace {

// A receipt of three lines: a typical payload.
QJsonObject receipt(int n) {
  QJsonArray lines;
  for (int i = 0; i < 3; ++i)
    lines.append(QJsonObject{{"asnLineId", QString::number(9000000000LL + n * 3 + i)},
                             {"quantity", 12},
                             {"qcStatus", "QC_PASSED"},
                             {"lotName", "LOT-2026-12"},
                             {"expiry", "2027-06-30"}});
  return QJsonObject{{"asnId", QString::number(8000000000LL + n)}, {"lines", lines}};
}

// Writes a queue of `count` operations in one go, as an earlier run would have left it.
void fillQueue(const QString& path, int count) {
  ::fillQueue(path, count, QStringLiteral("asn.receive"), [](int n) {
    return QString::fromUtf8(QJsonDocument(receipt(n)).toJson(QJsonDocument::Compact));
  });
}

struct Figures {
  double startMs = 0;
  double startGapMs = 0;
  double enqueueMs = 0;
  double drainMs = 0;
  double replayMs = 0;
  double longestGapMs = 0;
};

double msSince(const QElapsedTimer& timer) {
  return timer.nsecsElapsed() / 1e6;
}

// Follows the event loop: the longest wait for a turn since `start`.
class LoopWatch {
 public:
  LoopWatch() {
    QObject::connect(&ticker_, &QTimer::timeout, [this] {
      longest_ = std::max(longest_, msSince(lastTurn_));
      lastTurn_.restart();
    });
  }
  void start() {
    longest_ = 0;
    lastTurn_.start();
    ticker_.start(0);
  }
  double stop() {
    ticker_.stop();
    return std::max(longest_, msSince(lastTurn_));
  }

 private:
  QTimer ticker_;
  QElapsedTimer lastTurn_;
  double longest_ = 0;
};

Figures measure(const QString& path, int count) {
  constexpr int kEnqueues = 20;
  Figures figures;
  fillQueue(path, count);
  ScopedTestRegistry registry;
  registry->registerSingleton<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  {
    OutboxService outbox({path}, [] { return OutboxSession{true, 7}; });
    LoopWatch loop;
    QElapsedTimer timer;
    loop.start();
    timer.start();
    QCoro::Task<void> start = outbox.init();
    // A page that asks before the first count came back.
    outbox.waitingOf({QStringLiteral("asn.receive")},
                     WaitingRecords{QStringLiteral("asnId"), {QStringLiteral("8000000001")}});
    awaitTask(std::move(start));
    // Until the count is the window's: the page's first answer after it.
    while (!outbox.waitingKnown()) QCoreApplication::processEvents();
    outbox.waitingOf({QStringLiteral("asn.receive")},
                     WaitingRecords{QStringLiteral("asnId"), {QStringLiteral("8000000001")}});
    figures.startMs = msSince(timer);
    figures.startGapMs = loop.stop();
    timer.restart();
    for (int i = 0; i < kEnqueues; ++i) awaitTask(outbox.enqueue("asn.receive", receipt(i)));
    figures.enqueueMs = msSince(timer) / kEnqueues;
  }
  {
    OutboxService outbox({path}, [] { return OutboxSession{true, 7}; });
    awaitTask(outbox.init());
    const int queued = outbox.pendingCount();
    outbox.registerHandler("asn.receive",
                           [](QJsonObject, QString) -> QCoro::Task<void> { co_return; });
    QElapsedTimer lastTurn;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      figures.longestGapMs = std::max(figures.longestGapMs, msSince(lastTurn));
      lastTurn.restart();
    });
    ticker.start(0);
    lastTurn.start();
    QElapsedTimer timer;
    timer.start();
    awaitTask(outbox.drain(), std::chrono::minutes(10));
    figures.drainMs = msSince(timer);
    figures.longestGapMs = std::max(figures.longestGapMs, msSince(lastTurn));
    figures.replayMs = figures.drainMs / queued;
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  // The sample's "kept" line.
  QLoggingCategory::setFilterRules(QStringLiteral("tarvolt.console.info=false"));
  QTemporaryDir dir;

  out << "queued   start (count)  loop wait  one enqueue  whole drain  per replay  longest loop"
         " wait\n";
  std::map<int, double> starts;
  for (const int count : {10, 1000, 5000, 10000, 50000}) {
    const Figures f = measure(dir.filePath(QStringLiteral("outbox-%1.sqlite").arg(count)), count);
    starts[count] = f.startMs;
    out << qSetFieldWidth(6) << Qt::right << count << qSetFieldWidth(12)
        << QString::number(f.startMs, 'f', 1) << qSetFieldWidth(0) << " ms" << qSetFieldWidth(8)
        << QString::number(f.startGapMs, 'f', 1) << qSetFieldWidth(0) << " ms" << qSetFieldWidth(10)
        << QString::number(f.enqueueMs, 'f', 2) << qSetFieldWidth(0) << " ms" << qSetFieldWidth(11)
        << QString::number(f.drainMs / 1000.0, 'f', 2) << qSetFieldWidth(0) << " s"
        << qSetFieldWidth(9) << QString::number(f.replayMs, 'f', 3) << qSetFieldWidth(0) << " ms"
        << qSetFieldWidth(15) << QString::number(f.longestGapMs, 'f', 1) << qSetFieldWidth(0)
        << " ms\n";
    out.flush();
  }
  out << "start at 50,000 / start at 5,000: "
      << QString::number(starts[50000] / std::max(starts[5000], 0.001), 'f', 1) << "x\n";
  return 0;
}
