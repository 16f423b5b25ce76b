// Prints what one change of the offline queue costs the window's thread while every page that
// follows the queue is open: the application's window, wide, each branch of the shell visited,
// and on the warehouse branch the workbench with the notice list and a notice, the wave list and
// a wave, the cycle counts and the outbound page stacked above it (only the top one shown, the
// others kept alive beneath it). For 100, 1,000 and 5,000 operations waiting (of the pages' own
// kinds, for records the pages do not show), 60 operations are saved one after the other; for
// each, the time from the moment the change reaches the window's thread (the queue tells that
// what waits changed, once the save was stored on the queue's own thread) until that thread has
// handled everything the change posted to it (the pages' counts and what they redraw), the
// median and the longest; and the longest wait of the window's event loop for a turn from the
// save's call until then.
//
// Each size is measured twice in the same window: as the pages count now, and with the previous
// way of counting added (what each page's watch did before, kept here only: at every change,
// one queued count per page that read the whole queue through the store, page by page, once for
// each of the page's kinds). The save itself (one synced commit) is printed apart.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_setup.h"
#include "core/outbox/outbox_store.h"
#include "init.h"
#include "support/app/demo_app_window.h"
#include "support/session/await_task.h"

namespace {

constexpr int kChanges = 60;
constexpr qint64 kUser = 7;  // the picker, whom the window signs in

struct PageKinds {
  QString location;
  QStringList kinds;
};

const QStringList kOutbound{"outbound.confirm", "outbound.pick",     "outbound.check",
                            "outbound.pack",    "outbound.validate", "outbound.cancel"};
const QStringList kWave{"wave.run", "wave.cancel"};
const QStringList kNotice{"asn.receive", "asn.putaway", "asn.serials"};
const QStringList kCount{"cc.submit"};
const QStringList kWorkbench{"wms.stocktake", "wms.transfer"};

// The kinds an operation is made of, in turn.
QStringList allKinds() {
  return kOutbound + kWave + QStringList{"asn.receive", "asn.putaway"} + kCount + kWorkbench;
}

// A payload of `kind` for record `n`, which no page shows.
QJsonObject payloadOf(const QString& kind, qint64 n) {
  if (kind.startsWith(QLatin1String("outbound.")) || kind.startsWith(QLatin1String("wave.")))
    return {{"id", n}, {"number", QStringLiteral("B-%1").arg(n)}};
  if (kind == QLatin1String("cc.submit")) return {{"taskId", n}, {"countedQty", 3}};
  if (kind == QLatin1String("asn.receive"))
    return {{"asnId", n},
            {"lines", QJsonArray{QJsonObject{{"asnLineId", 1},
                                             {"quantity", 1},
                                             {"qcStatus", "PASS"},
                                             {"lotName", ""},
                                             {"expiry", ""}}}}};
  if (kind == QLatin1String("asn.putaway"))
    return {{"asnId", n},
            {"lines",
             QJsonArray{QJsonObject{{"asnLineId", 1}, {"quantity", 1}, {"targetLocationId", 1}}}}};
  if (kind == QLatin1String("wms.stocktake"))
    return {
        {"warehouseCode", "WH1"}, {"productCode", QStringLiteral("SKU-%1").arg(n)}, {"diff", 1}};
  return {{"fromWarehouseCode", "WH1"},
          {"toWarehouseCode", "WH2"},
          {"productCode", QStringLiteral("SKU-%1").arg(n)},
          {"plannedQuantity", 1}};
}

// The queue as an earlier run left it: `count` operations of the picker, of every kind in turn.
void fillQueue(const QString& path, int count) {
  const QStringList kinds = allKinds();
  QList<OutboxOp> ops;
  for (int i = 0; i < count; ++i) {
    OutboxOp op;
    op.id = QString::number(1700000000000000LL + i, 36);
    op.kind = kinds.at(i % kinds.size());
    op.payload = QString::fromUtf8(
        QJsonDocument(payloadOf(op.kind, 100000 + i)).toJson(QJsonDocument::Compact));
    op.createdAt = QDateTime::fromMSecsSinceEpoch(1700000000000LL + i);
    op.userId = kUser;
    ops << op;
  }
  OutboxStore store(path, std::chrono::seconds(1));
  store.open(QDateTime::currentDateTime());
  store.appendAll(ops, QStringLiteral("bench"), QStringLiteral("filled"));
}

// The previous way of counting, kept here only: every change queued one count per page, which
// read the whole queue through the store once per kind of the page and decoded the payloads of
// that kind.
class PreviousCount : public QObject {
 public:
  PreviousCount(OutboxService& outbox, const QString& path, QList<QStringList> pages)
      : store_(path, std::chrono::seconds(1)), pages_(std::move(pages)) {
    store_.open(QDateTime::currentDateTime());
    connect(&outbox, &OutboxService::waitingChanged, this, [this] {
      for (const QStringList& kinds : pages_)
        QMetaObject::invokeMethod(
            this, [this, kinds] { count(kinds); }, Qt::QueuedConnection);
    });
  }
  int counted = 0;

 private:
  void count(const QStringList& kinds) {
    for (const QString& kind : kinds) {
      const qint64 upTo = store_.lastSeq();
      qint64 after = 0;
      while (after < upTo) {
        const QList<StoredOutboxOp> batch = store_.readAfter(after, upTo, kUser, 256);
        if (batch.isEmpty()) break;
        for (const StoredOutboxOp& row : batch) {
          if (row.op.kind != kind) continue;
          const QJsonDocument doc = QJsonDocument::fromJson(row.op.payload.toUtf8());
          if (doc.isObject()) counted += doc.object().size() > 0;
        }
        after = batch.last().seq;
      }
    }
  }
  OutboxStore store_;
  QList<QStringList> pages_;
};

struct Figures {
  // The save, until stored (a synced commit on the queue's thread) and told to the window.
  double saveMedianMs = 0;
  // From the change's arrival on the window's thread until that thread handled it.
  double medianMs = 0;
  double maxMs = 0;
  // The longest the window's event loop waited for a turn, from a save's call until the change
  // was handled.
  double stallMs = 0;
};

double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  return values.isEmpty() ? -1 : values[values.size() / 2];
}

// Saves kChanges operations one after the other; each is timed from the moment the change
// reaches the window's thread until that thread has handled what the change posted.
Figures measure(OutboxService& outbox, int round) {
  const QStringList kinds = allKinds();
  QList<double> saves, after, gaps;
  for (int i = 0; i < kChanges; ++i) {
    QTest::qWait(5);  // the window at rest before each save, as between two scans
    const QString kind = kinds.at(i % kinds.size());
    // The change arrives when the queue tells it (the pages follow that signal too, and are
    // connected before this).
    QElapsedTimer handling;
    const QMetaObject::Connection arrived =
        QObject::connect(&outbox, &OutboxService::waitingChanged, [&handling] {
          if (!handling.isValid()) handling.start();
        });
    // A 0 ms timer ticks whenever the loop runs.
    QElapsedTimer lastTurn;
    double longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      longest = std::max(longest, lastTurn.nsecsElapsed() / 1e6);
      lastTurn.restart();
    });
    QElapsedTimer timer;
    timer.start();
    lastTurn.start();
    ticker.start(0);
    QCoro::Task<void> save = outbox.enqueue(kind, payloadOf(kind, 900000 + round * 1000 + i));
    awaitTask(std::move(save));
    const double saved = timer.nsecsElapsed() / 1e6;
    // What the change posted: the pages' counts at the end of the turn, and what they redraw.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    longest = std::max(longest, lastTurn.nsecsElapsed() / 1e6);
    ticker.stop();
    QObject::disconnect(arrived);
    saves << saved;
    after << (handling.isValid() ? handling.nsecsElapsed() / 1e6 : 0.0);
    gaps << longest;
  }
  return {median(saves), median(after), *std::max_element(after.cbegin(), after.cend()),
          *std::max_element(gaps.cbegin(), gaps.cend())};
}

double loadAverage() {
  double load[1] = {-1};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

QString ms(double value) {
  return QString::number(value, 'f', 2).rightJustified(8);
}

void runSize(int waiting, QTextStream& out) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("outbox.sqlite"));
  fillQueue(path, waiting);
  DemoAppWindow screen(1280, 800, Brightness::Light, QStringLiteral("zh_CN"), [&](DemoClient& c) {
    DemoAppWindow::registerStartupKeys(c);
    OutboxOptions options;
    options.databasePath = path;
    awaitTask(initOutbox(c.registry(), std::move(options)));
    // The repositories that register their handlers, as at start-up; no replayer: nothing is
    // sent while the saves are timed.
    for (const StartupRegistration& key : app_init::applicationKeys(StartupEnvironment()))
      if (key.makeForOutbox) key.makeForOutbox(c.registry());
  });
  if (!screen.window) return;
  AppRouter* router = screen.app->router();
  const auto firstId = [&screen](const char* collection) {
    const QJsonArray all = screen.client.server().store().all(QLatin1String(collection));
    return all.isEmpty() ? QString() : all.first().toObject().value("id").toVariant().toString();
  };
  for (const char* branch : {"/", "/approval", "/wms"}) {
    router->go(QLatin1String(branch));
    QTest::qWait(600);
  }
  const QList<PageKinds> pages{
      {QStringLiteral("/wms/asn"), kNotice},
      {QStringLiteral("/wms/asn/detail/") + firstId("asns"), kNotice},
      {QStringLiteral("/wms/wave"), kWave},
      {QStringLiteral("/wms/wave/detail/") + firstId("waves"), kWave},
      {QStringLiteral("/wms/count"), kCount},
      {QStringLiteral("/wms/outbound"), kOutbound},
  };
  for (const PageKinds& page : pages) {
    (void)router->push(page.location);
    QTest::qWait(600);
  }
  QTest::qWait(1500);

  OutboxService& outbox = screen.client.registry().get<OutboxService>();
  const double load = loadAverage();
  const Figures now = measure(outbox, 0);
  QList<QStringList> previousPages{kWorkbench};
  for (const PageKinds& page : pages) previousPages << page.kinds;
  Figures before;
  {
    PreviousCount previous(outbox, path, previousPages);
    before = measure(outbox, 1);
  }
  out << QString::number(waiting).rightJustified(7) << ms(now.saveMedianMs) << "   "
      << ms(before.medianMs) << ms(before.maxMs) << ms(before.stallMs) << "   " << ms(now.medianMs)
      << ms(now.maxMs) << ms(now.stallMs) << "   " << QString::number(load, 'f', 2) << "\n";
  out.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
  QGuiApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("tarvolt.*=false"));
  QTextStream out(stdout);
  out << "One queue change (a save) with every page that follows the queue open; ms on the window's"
         " thread, "
      << kChanges << " saves per row\n";
  out << "save: until stored and told; then from the change's arrival on the window's thread"
         " until it handled what the change posted (the pages' counts), median and longest;"
         " stall: the longest wait of the window's loop for a turn during a save\n";
  out << "waiting  save med   previous: median     max   stall        now: median     max   stall"
         "   load\n";
  out.flush();
  for (int waiting : {100, 1000, 5000}) runSize(waiting, out);
  return 0;
}
