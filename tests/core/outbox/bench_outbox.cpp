// Prints what the offline queue costs at 10, 1,000 and 10,000 stored operations: the first read
// and the first write after start (which decode and encode the whole queue once), one enqueue onto
// a queue of that length, one replay of a drain through it (each finished replay rewrites the
// stored queue, so the cost per replay follows the queue's length), and a whole drain. Measured
// over the in-memory store (encoding and decoding alone) and over the INI file on disk (what a
// user's machine does, with every write flushed).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include "core/outbox/outbox_service.h"
#include "core/preference/settings_preference_store.h"
#include "support/outbox/outbox_fixture.h"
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
void fillQueue(PreferenceStore& store, int count) {
  QByteArray out("[");
  for (int i = 0; i < count; ++i) {
    OutboxOp op;
    op.id = QString::number(1700000000000000LL + i, 36);
    op.kind = QStringLiteral("asn.receive");
    op.payload = QString::fromUtf8(QJsonDocument(receipt(i)).toJson(QJsonDocument::Compact));
    op.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i);
    op.userId = 7;
    if (i) out.append(',');
    out.append(op.toJson());
  }
  out.append(']');
  store.setString(OutboxService::kStoreKey, QString::fromUtf8(out));
}

struct Figures {
  double startReadMs = 0;    // init: the first read decodes the stored queue
  double firstWriteMs = 0;   // the first write after start encodes every record once
  double enqueueUs = 0;      // one enqueue after that
  double replayUs = 0;       // one replay of a drain: the handler and the rewrite of the queue
  double wholeDrainMs = -1;  // negative: not measured
};

// A registry holding a fresh store with a queue of `count`.
struct Bench {
  Bench(const std::function<std::unique_ptr<PreferenceStore>()>& makeStore, int count) {
    auto store = makeStore();
    fillQueue(*store, count);
    registry->registerSingleton<PreferenceStore>(std::move(store));
  }
  ScopedTestRegistry registry;
  OutboxService outbox{[] { return OutboxSession{true, 7}; }};
};

double msSince(const QElapsedTimer& timer) {
  return timer.nsecsElapsed() / 1e6;
}

Figures measure(const std::function<std::unique_ptr<PreferenceStore>()>& makeStore, int count,
                bool wholeDrain) {
  Figures figures;
  constexpr int kSamples = 20;
  {
    Bench bench(makeStore, count);
    QElapsedTimer timer;
    timer.start();
    awaitTask(bench.outbox.init());
    figures.startReadMs = msSince(timer);
    timer.restart();
    awaitTask(bench.outbox.enqueue("asn.receive", receipt(0)));
    figures.firstWriteMs = msSince(timer);
    timer.restart();
    for (int i = 0; i < kSamples; ++i) awaitTask(bench.outbox.enqueue("asn.receive", receipt(i)));
    figures.enqueueUs = msSince(timer) * 1000.0 / kSamples;
  }
  {
    // Replays 2 to 21: the time between the handler's calls is one replay with its rewrite.
    Bench bench(makeStore, count);
    awaitTask(bench.outbox.init());
    const int samples = std::min(count - 1, kSamples);
    int replayed = 0;
    QElapsedTimer timer;
    bench.outbox.registerHandler("asn.receive", [&](QJsonObject) -> QCoro::Task<void> {
      ++replayed;
      if (replayed == 2) timer.start();
      if (replayed == samples + 2) {
        figures.replayUs = msSince(timer) * 1000.0 / samples;
        throw std::runtime_error("sample taken");  // transient: ends the drain
      }
      co_return;
    });
    awaitTask(bench.outbox.drain());
    if (replayed < samples + 2) figures.replayUs = msSince(timer) * 1000.0 / (replayed - 1);
  }
  if (wholeDrain) {
    Bench bench(makeStore, count);
    awaitTask(bench.outbox.init());
    bench.outbox.registerHandler("asn.receive",
                                 [](QJsonObject) -> QCoro::Task<void> { co_return; });
    QElapsedTimer timer;
    timer.start();
    awaitTask(bench.outbox.drain());
    figures.wholeDrainMs = msSince(timer);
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

  const std::pair<const char*, std::function<std::unique_ptr<PreferenceStore>()>> stores[] = {
      {"memory", [] { return std::make_unique<MemoryPreferenceStore>(); }},
      {"ini file", [&dir] {
         static int n = 0;
         return std::make_unique<SettingsPreferenceStore>(
             dir.filePath(QStringLiteral("prefs%1.ini").arg(++n)));
       }}};

  out << "store     queue  read at start  first write  enqueue one  one replay  whole drain\n";
  for (const auto& [name, make] : stores) {
    for (const int count : {10, 1000, 10000}) {
      const bool whole = QLatin1String(name) == QLatin1String("memory") || count <= 1000;
      const Figures f = measure(make, count, whole);
      out << qSetFieldWidth(8) << Qt::left << name << qSetFieldWidth(7) << Qt::right << count
          << qSetFieldWidth(11) << QString::number(f.startReadMs, 'f', 1) << qSetFieldWidth(0)
          << " ms" << qSetFieldWidth(10) << QString::number(f.firstWriteMs, 'f', 1)
          << qSetFieldWidth(0) << " ms" << qSetFieldWidth(10)
          << QString::number(f.enqueueUs, 'f', 0) << qSetFieldWidth(0) << " us" << qSetFieldWidth(9)
          << QString::number(f.replayUs, 'f', 0) << qSetFieldWidth(0) << " us";
      if (f.wholeDrainMs >= 0)
        out << qSetFieldWidth(10) << QString::number(f.wholeDrainMs, 'f', 1) << qSetFieldWidth(0)
            << " ms";
      else
        out << "  not run (about one replay x queue length)";
      out << "\n";
      out.flush();
    }
  }
  return 0;
}
