// Prints what the queue costs an online posting of three calls (recorded before its first call,
// a step stored after each call, its end written once the last went through) at 0, 5,000 and
// 50,000 operations waiting, on its SQLite file in a temporary folder: the posting's time from
// its start to its end (the server's answers come at once, so this is what the queue adds), and
// the longest time the window's event loop waited for a turn meanwhile (a 0 ms timer ticks
// whenever the loop runs). Each figure is the median and the largest of 20 postings, with the
// load average they were taken at.
#include <qcoro/qcorotimer.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

#include "core/outbox/outbox_service.h"
#include "support/outbox/queue_filler.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"

namespace {

constexpr int kPostings = 20;

// A stocktake as the workbench queues it: a typical payload.
QJsonObject stocktake(int n) {
  return QJsonObject{{"warehouseCode", "WH-SH"},
                     {"productCode", QStringLiteral("SKU-%1").arg(n)},
                     {"diff", 1 + n % 7}};
}

// Writes a queue of `count` operations in one go, as an earlier run would have left it.
void fillQueue(const QString& path, int count) {
  ::fillQueue(path, count, QStringLiteral("wms.stocktake"), [](int n) {
    return QString::fromUtf8(QJsonDocument(stocktake(n)).toJson(QJsonDocument::Compact));
  });
}

double msSince(const QElapsedTimer& timer) {
  return timer.nsecsElapsed() / 1e6;
}

// A server that answers at once: the call returns on the next turn of the event loop.
QCoro::Task<void> answeredCall() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(0);
  co_await timer;
}

// One posting of three calls, as the workbench makes it.
QCoro::Task<void> post(OutboxService& outbox, int n) {
  const QString key = outbox.issueKey();
  QList<OutboxRecord> records{{QStringLiteral("wms.stocktake"), stocktake(n)}};
  const OutboxPosting posting = co_await outbox.beginPosting(records, key);
  QJsonObject payload = stocktake(n);
  for (int step = 1; step <= 3; ++step) {
    co_await answeredCall();
    payload.insert(QStringLiteral("reached"), step);
    if (step < 3) co_await posting.step(payload);
  }
  co_await posting.finish(PostingEnd::done);
}

struct Figures {
  QList<double> postingMs;
  QList<double> gapMs;
};

Figures measure(const QString& path, int count) {
  fillQueue(path, count);
  ScopedTestRegistry registry;
  registry->registerSingleton<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  OutboxService outbox({path}, [] { return OutboxSession{true, 7}; });
  awaitTask(outbox.init(), std::chrono::minutes(5));
  while (!outbox.waitingKnown()) QCoreApplication::processEvents();
  Figures figures;
  for (int n = 0; n < kPostings; ++n) {
    double longest = 0;
    QElapsedTimer lastTurn;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      longest = std::max(longest, msSince(lastTurn));
      lastTurn.restart();
    });
    lastTurn.start();
    ticker.start(0);
    QElapsedTimer timer;
    timer.start();
    awaitTask(post(outbox, n), std::chrono::minutes(5));
    figures.postingMs << msSince(timer);
    ticker.stop();
    figures.gapMs << std::max(longest, msSince(lastTurn));
    // What the end of the posting left to do in the background is not the next one's.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50) QCoreApplication::processEvents();
  }
  return figures;
}

QString medianAndMax(QList<double> values) {
  std::sort(values.begin(), values.end());
  return QString::number(values[values.size() / 2], 'f', 1) + QStringLiteral(" / ") +
         QString::number(values.last(), 'f', 1) + QStringLiteral(" ms");
}

QString loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QLoggingCategory::setFilterRules(QStringLiteral("tarvolt.console.info=false"));
  QTemporaryDir dir;
  out << "load average (1 min) at start: " << loadAverage() << "\n";
  out << "waiting   posting of 3 calls (median / max)   longest loop wait (median / max)\n";
  for (const int count : {0, 5000, 50000}) {
    const Figures f = measure(dir.filePath(QStringLiteral("outbox-%1.sqlite").arg(count)), count);
    out << qSetFieldWidth(7) << Qt::right << count << qSetFieldWidth(0) << "   "
        << qSetFieldWidth(34) << Qt::left << medianAndMax(f.postingMs) << qSetFieldWidth(0)
        << medianAndMax(f.gapMs) << "\n";
    out.flush();
  }
  out << "load average (1 min) at end: " << loadAverage() << "\n";
  return 0;
}
