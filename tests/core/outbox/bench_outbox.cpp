// Prints what the offline queue costs at 10, 1,000, 10,000 and 50,000 stored operations, on its
// SQLite file in a temporary folder: the start (opening and checking the file, reading the pending
// count), one enqueue onto a queue of that length, the whole drain through handlers that finish
// at once and its cost per replayed operation, and the longest time the event loop waited for a
// turn during that drain (a 0 ms timer ticks whenever the loop runs).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"
#include "core/utilities/console.h"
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
  QList<OutboxOp> ops;
  ops.reserve(count);
  for (int i = 0; i < count; ++i) {
    OutboxOp op;
    op.id = QString::number(1700000000000000LL + i, 36);
    op.kind = QStringLiteral("asn.receive");
    op.payload = QString::fromUtf8(QJsonDocument(receipt(i)).toJson(QJsonDocument::Compact));
    op.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i);
    op.userId = 7;
    ops << op;
  }
  OutboxStore store(path, std::chrono::seconds(1));
  store.open(QDateTime::currentDateTime());
  store.appendAll(ops, QStringLiteral("bench"), QStringLiteral("filled"));
}

struct Figures {
  double startMs = 0;
  double enqueueMs = 0;
  double drainMs = 0;
  double replayMs = 0;
  double longestGapMs = 0;
};

double msSince(const QElapsedTimer& timer) {
  return timer.nsecsElapsed() / 1e6;
}

Figures measure(const QString& path, int count) {
  constexpr int kEnqueues = 20;
  Figures figures;
  fillQueue(path, count);
  ScopedTestRegistry registry;
  registry->registerSingleton<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  {
    OutboxService outbox({path}, [] { return OutboxSession{true, 7}; });
    QElapsedTimer timer;
    timer.start();
    awaitTask(outbox.init());
    figures.startMs = msSince(timer);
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

  out << "queued   start (count)  one enqueue  whole drain  per replay  longest loop wait\n";
  for (const int count : {10, 1000, 10000, 50000}) {
    const Figures f = measure(dir.filePath(QStringLiteral("outbox-%1.sqlite").arg(count)), count);
    out << qSetFieldWidth(6) << Qt::right << count << qSetFieldWidth(12)
        << QString::number(f.startMs, 'f', 1) << qSetFieldWidth(0) << " ms" << qSetFieldWidth(10)
        << QString::number(f.enqueueMs, 'f', 2) << qSetFieldWidth(0) << " ms" << qSetFieldWidth(11)
        << QString::number(f.drainMs / 1000.0, 'f', 2) << qSetFieldWidth(0) << " s"
        << qSetFieldWidth(9) << QString::number(f.replayMs, 'f', 3) << qSetFieldWidth(0) << " ms"
        << qSetFieldWidth(15) << QString::number(f.longestGapMs, 'f', 1) << qSetFieldWidth(0)
        << " ms\n";
    out.flush();
  }
  return 0;
}
