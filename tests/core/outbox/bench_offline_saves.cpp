// Prints how long the window's thread goes without a turn of its event loop around each offline
// save: counts saved one after the other while the server cannot be reached, as the count page
// makes them (a key taken, the call failing as unreachable, the operation queued, "saved" told
// once it is on disk). A 2 ms timer ticks on the window's thread; a save's figure is the longest
// time between two ticks from its start to the first tick after it returned (2 ms at best).
//
// Printed as p50, p99 and max over the saves, with the syncs each save cost, for the queue as it
// is (its commits on a thread of their own) beside the same commit made on the window's thread
// (as the queue made it before), on the disk as it is and with every sync slowed on purpose (a
// file layer under SQLite that sleeps that long per sync, standing for a slow disk).
//
// Beside the queue's rows, the window's thread waiting with nothing to do for as long as each save
// took, right after it ("nothing"): the gaps the machine makes by itself over that span, the
// floor of any figure.
//
// bench_offline_saves [saves=200] [slowSyncMs=50]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <vector>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"
#include "core/outbox/staged_call.h"
#include "support/outbox/slow_sync_layer.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"

using namespace std::chrono_literals;

namespace {

struct Unreachable : std::exception {};
struct Queued : std::exception {};
struct AlreadyWaiting : std::exception {};

// Ticks on the window's thread and keeps the longest wait between two ticks since `restart`.
class Ticker {
 public:
  Ticker() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(2);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
      ++ticks_;
    });
    clock_.start();
    timer_.start();
  }
  void restart() {
    last_ = clock_.nsecsElapsed();
    longest_ = 0;
  }
  // Runs the event loop to the next tick and answers the longest wait in milliseconds.
  double longestAfterNextTick() {
    const long seen = ticks_;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (ticks_ != seen) loop.quit();
    });
    poll.start(0);
    loop.exec();
    return longest_ / 1e6;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
  long ticks_ = 0;
};

QJsonObject countPayload(int n) {
  return QJsonObject{{"taskId", 5000 + n}, {"lineId", 90000 + n}, {"counted", n % 17}};
}

struct Figures {
  std::vector<double> gapsMs;
  double syncsPerSave = 0;
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = size_t(std::min<double>(values.size() - 1, p * (values.size() - 1) + 0.5));
  return values[at];
}

// The window's thread doing nothing but wait for `spanNs`, the time a save took: the longest gap
// the machine itself makes (its scheduler, the timer's own slack) over as long a wait.
double idleGap(qint64 spanNs, Ticker& ticker) {
  ticker.restart();
  QEventLoop loop;
  QTimer end;
  end.setTimerType(Qt::PreciseTimer);
  end.setSingleShot(true);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  end.start(int(std::max<qint64>(1, spanNs / 1000000)));
  loop.exec();
  return ticker.longestAfterNextTick();
}

// The queue as it is: the save goes through the staged call to the service. After each save, the
// window's thread waits as long with nothing to do (`idle`): a busy spell of the machine then
// shows in both.
Figures measureQueue(const QString& path, int saves, Ticker& ticker, Figures& idle) {
  ScopedTestRegistry registry;
  registry->registerSingleton<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  OutboxService outbox({path}, [] { return OutboxSession{true, 7}; });
  awaitTask(outbox.init());
  Figures figures;
  const long syncsBefore = slow_sync::syncs;
  for (int n = 0; n < saves; ++n) {
    ticker.restart();
    QElapsedTimer span;
    span.start();
    std::function<QCoro::Task<void>(QString)> call = [](QString) -> QCoro::Task<void> {
      throw Unreachable();
      co_return;
    };
    const outbox_staging::Operation operation{QStringLiteral("cyclecount.submit"), countPayload(n),
                                              outbox_staging::Repeat::eachOwn};
    try {
      awaitTask(outbox_staging::callOrQueue<Queued, AlreadyWaiting, Unreachable>(
                    outbox, operation, {}, std::move(call)),
                std::chrono::minutes(1));
    } catch (const Queued&) {
    }
    const qint64 spanNs = span.nsecsElapsed();
    figures.gapsMs.push_back(ticker.longestAfterNextTick());
    idle.gapsMs.push_back(idleGap(spanNs, ticker));
  }
  figures.syncsPerSave = double(slow_sync::syncs - syncsBefore) / saves;
  return figures;
}

// The same commit on the window's thread, as the queue made it before.
Figures measureOnWindowThread(const QString& path, int saves, Ticker& ticker) {
  OutboxStore store(path, 1s);
  store.open(QDateTime::currentDateTime());
  Figures figures;
  const long syncsBefore = slow_sync::syncs;
  for (int n = 0; n < saves; ++n) {
    ticker.restart();
    OutboxOp op;
    op.id = QString::number(1700000000000000LL + n, 36);
    op.kind = QStringLiteral("cyclecount.submit");
    op.payload = QString::fromUtf8(QJsonDocument(countPayload(n)).toJson(QJsonDocument::Compact));
    op.createdAt = QDateTime::currentDateTime();
    op.userId = 7;
    store.appendGroup({op});
    figures.gapsMs.push_back(ticker.longestAfterNextTick());
  }
  figures.syncsPerSave = double(slow_sync::syncs - syncsBefore) / saves;
  return figures;
}

QString loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

}  // namespace

int main(int argc, char** argv) {
  slow_sync::install();
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("tarvolt.console.info=false"));
  const int saves = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200;
  const int slowMs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50;
  QTextStream out(stdout);
  QTemporaryDir dir;
  Ticker ticker;
  out << "offline saves: " << saves << ", load average " << loadAverage() << "\n";
  out << "sync        commit on           gap p50   gap p99   gap max   syncs/save\n";
  int run = 0;
  const auto line = [&out](const QString& sync, const char* what, const Figures& f) {
    out << qSetFieldWidth(12) << Qt::left << sync << qSetFieldWidth(20) << what << qSetFieldWidth(7)
        << Qt::right << QString::number(percentile(f.gapsMs, 0.5), 'f', 1) << qSetFieldWidth(0)
        << " ms" << qSetFieldWidth(7) << QString::number(percentile(f.gapsMs, 0.99), 'f', 1)
        << qSetFieldWidth(0) << " ms" << qSetFieldWidth(7)
        << QString::number(percentile(f.gapsMs, 1.0), 'f', 1) << qSetFieldWidth(0) << " ms"
        << qSetFieldWidth(11) << QString::number(f.syncsPerSave, 'f', 1) << qSetFieldWidth(0)
        << "\n";
    out.flush();
  };
  for (const int delay : {0, slowMs}) {
    slow_sync::delayMs = delay;
    const QString sync = delay == 0 ? QStringLiteral("disk") : QStringLiteral("+%1 ms").arg(delay);
    for (const bool windowThread : {true, false}) {
      const QString path = dir.filePath(QStringLiteral("outbox-%1.sqlite").arg(++run));
      Figures idle;
      const Figures f = windowThread ? measureOnWindowThread(path, saves, ticker)
                                     : measureQueue(path, saves, ticker, idle);
      line(sync, windowThread ? "window thread" : "store thread", f);
      if (!windowThread) line(sync, "nothing (as long)", idle);
    }
  }
  out << "load average after: " << loadAverage() << "\n";
  return 0;
}
