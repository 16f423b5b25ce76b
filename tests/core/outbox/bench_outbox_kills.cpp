// Kills writers of the offline queue, over and over, and counts what became of every operation.
//
// Two writer processes (this program again, each signed in as a user of its own) share one
// queue file, as two runs of the client on one installation would (with "damage", one after the
// other): each queues numbered
// operations without pause, drains now and then through a handler that stands in for the server
// (one replay in five fails for want of the network and is kept), and so removes what went out.
// The campaign kills them at random moments with SIGKILL and starts them again; many runs also
// carry a file layer under SQLite that ends the process in the middle of its writes to the file:
// just before a write, a sync or a truncation (the journal cut at a commit's end), just after one
// (between two of one commit), or after only part of a write reached the file. The last run of
// each user drains what is left, unharmed.
//
// With "damage" the campaign also harms the files between two runs: the journal (or log) or the
// database cut short or a byte of it flipped, another program opening the file after a kill
// (which finishes or undoes what the killed writer left), or holding the write lock or a read
// transaction while a writer ends cleanly and letting go after; and what SQLite's own checks
// pass: the user index made to miss one user's rows, a byte of the queue table's definition
// changed.
//
// Every outcome goes into a ledger file the moment it happens, so a kill loses none of it (see
// support/outbox/ledger_reader.h). Prints, with the machine's load: acknowledged, delivered
// once, delivered again before its removal was stored under the same key (a server that honours
// it does nothing twice), applied twice (under another key), set aside, lost and told (held by a
// copy set aside that the user was told about), lost silently (gone, or still in the file after
// the last drain), delivered again after removal, and those a flipped byte changed inside a
// stored record, where SQLite's own checks cannot see (counted apart, with what their replay did).
//
// bench_outbox_kills [kills=1000] [crash|damage] [seed=1]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstring>

#include "core/outbox/outbox_service.h"
#include "core/outbox/outbox_store.h"
#include "core/transport/http/api_exception.h"
#include "support/outbox/file_damage.h"
#include "support/outbox/ledger.h"
#include "support/outbox/ledger_reader.h"
#include "support/outbox/outbox_fixture.h"
#include "support/session/await_task.h"
#include "support/session/memory_preference_store.h"
#include "support/test_registry.h"

#include <fcntl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The exit status of a writer that its file layer ended.
constexpr int kLayerExit = 86;

// ---- The file layer: the default one, ending the process at a chosen write. ----

// Where the layer ends the process: at its `at`-th write to any file of the queue.
struct WriteKill {
  enum class Point { before, after, inside };
  long at = 0;  // 0: never
  Point point = Point::before;
  quint32 seed = 0;
};
WriteKill gKill;
std::atomic<long> gWrites{0};
sqlite3_vfs* gDefaultVfs = nullptr;
sqlite3_vfs gLayer;
sqlite3_io_methods gMethods;

struct LayerFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
  return reinterpret_cast<LayerFile*>(file)->real;
}

// Syncs and truncations (the journal cut to nothing at a commit's end) count as writes: the
// process ends before one or after it (one cannot be done in part).
bool killHere() {
  return gKill.at > 0 && ++gWrites == gKill.at;
}

int layerSync(sqlite3_file* file, int flags) {
  sqlite3_file* real = realOf(file);
  if (!killHere()) return real->pMethods->xSync(real, flags);
  if (gKill.point == WriteKill::Point::after) real->pMethods->xSync(real, flags);
  ::_exit(kLayerExit);
}

int layerTruncate(sqlite3_file* file, sqlite3_int64 size) {
  sqlite3_file* real = realOf(file);
  if (!killHere()) return real->pMethods->xTruncate(real, size);
  if (gKill.point == WriteKill::Point::after) real->pMethods->xTruncate(real, size);
  ::_exit(kLayerExit);
}

int layerWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = realOf(file);
  if (killHere()) {
    int part = 0;
    if (gKill.point == WriteKill::Point::after) part = amount;
    if (gKill.point == WriteKill::Point::inside && amount > 1)
      part = 1 + int(QRandomGenerator(gKill.seed).bounded(quint32(amount - 1)));
    if (part > 0) real->pMethods->xWrite(real, data, part, offset);
    ::_exit(kLayerExit);
  }
  return real->pMethods->xWrite(real, data, amount, offset);
}

int layerClose(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  const int rc = real->pMethods->xClose(real);
  file->pMethods = nullptr;
  return rc;
}

// Every other method of a file goes to the default layer as it is.
#define FORWARD(name, params, args)              \
  int layer##name params {                       \
    return realOf(file)->pMethods->x##name args; \
  }
FORWARD(Read, (sqlite3_file * file, void* data, int amount, sqlite3_int64 offset),
        (realOf(file), data, amount, offset))
FORWARD(FileSize, (sqlite3_file * file, sqlite3_int64* size), (realOf(file), size))
FORWARD(Lock, (sqlite3_file * file, int lock), (realOf(file), lock))
FORWARD(Unlock, (sqlite3_file * file, int lock), (realOf(file), lock))
FORWARD(CheckReservedLock, (sqlite3_file * file, int* out), (realOf(file), out))
FORWARD(FileControl, (sqlite3_file * file, int op, void* arg), (realOf(file), op, arg))
FORWARD(SectorSize, (sqlite3_file * file), (realOf(file)))
FORWARD(DeviceCharacteristics, (sqlite3_file * file), (realOf(file)))
FORWARD(ShmMap, (sqlite3_file * file, int page, int size, int extend, void volatile** out),
        (realOf(file), page, size, extend, out))
FORWARD(ShmLock, (sqlite3_file * file, int offset, int n, int flags),
        (realOf(file), offset, n, flags))
FORWARD(ShmUnmap, (sqlite3_file * file, int remove), (realOf(file), remove))
FORWARD(Fetch, (sqlite3_file * file, sqlite3_int64 offset, int amount, void** out),
        (realOf(file), offset, amount, out))
FORWARD(Unfetch, (sqlite3_file * file, sqlite3_int64 offset, void* page),
        (realOf(file), offset, page))
#undef FORWARD
void layerShmBarrier(sqlite3_file* file) {
  realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapped = reinterpret_cast<LayerFile*>(file);
  wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
  const int rc = gDefaultVfs->xOpen(gDefaultVfs, name, wrapped->real, flags, outFlags);
  wrapped->base.pMethods = wrapped->real->pMethods ? &gMethods : nullptr;
  return rc;
}

// Puts the layer under every SQLite connection that this process opens from now on. Qt's SQLite
// driver uses the system's libsqlite3 (the one this program links), so its connections get it.
void installLayer() {
  gDefaultVfs = sqlite3_vfs_find(nullptr);
  gLayer = *gDefaultVfs;
  gLayer.zName = "kill-layer";
  gLayer.szOsFile = int(sizeof(LayerFile)) + gDefaultVfs->szOsFile;
  gLayer.xOpen = layerOpen;
  gMethods = sqlite3_io_methods{3,
                                layerClose,
                                layerRead,
                                layerWrite,
                                layerTruncate,
                                layerSync,
                                layerFileSize,
                                layerLock,
                                layerUnlock,
                                layerCheckReservedLock,
                                layerFileControl,
                                layerSectorSize,
                                layerDeviceCharacteristics,
                                layerShmMap,
                                layerShmLock,
                                layerShmBarrier,
                                layerShmUnmap,
                                layerFetch,
                                layerUnfetch};
  sqlite3_vfs_register(&gLayer, 1);
}

// ---- The writer. ----

volatile std::sig_atomic_t gStop = 0;

void pause(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// One writer: user `user` queues operations named "<user>.<pid>.<i>" and drains, until it is
// killed or told to stop (SIGTERM: it ends cleanly, closing the queue). `last`: it queues
// nothing, and drains without failures until its queue is empty.
int runWriter(const QString& db, const QString& ledgerPath, qint64 user, bool last) {
  std::signal(SIGTERM, [](int) { gStop = 1; });
  ScopedTestRegistry registry;
  registry->registerSingleton<PreferenceStore>(std::make_unique<MemoryPreferenceStore>());
  Ledger ledger(ledgerPath);
  OutboxOptions options;
  options.databasePath = db;
  options.busyTimeout = 2000ms;
  options.drainSlice = 5ms;
  auto outbox = std::make_unique<OutboxService>(options, [user] {
    return OutboxSession{true, user};
  });
  const auto takeNotices = [&] {
    for (const OutboxStoreNotice& notice : outbox->takeStoreNotices())
      if (notice.kind == OutboxStoreNotice::Kind::setAside) {
        ledger.line(QStringLiteral("told ") + QString::number(notice.operations));
        // As a signed-in worker closing its warning.
        outbox->acknowledgeSetAside(notice.keptAs);
      }
  };
  QObject::connect(outbox.get(), &OutboxService::storeNoticeRaised, takeNotices);
  QObject::connect(outbox.get(), &OutboxService::operationSettled,
                   [&](const QString&, const QJsonObject& payload) {
                     ledger.line(QStringLiteral("settled ") + payload.value("n").toString());
                   });
  QObject::connect(outbox.get(), &OutboxService::operationDropped,
                   [&](const OutboxDropNotice& notice) {
                     ledger.line(QStringLiteral("dropped ") + notice.kind);
                   });
  QRandomGenerator random(quint32(::getpid()));
  outbox->registerHandler("x", [&](QJsonObject payload, QString key) -> QCoro::Task<void> {
    if (!last && random.bounded(5) == 0)
      throw ApiException(std::nullopt, "network down", ApiExceptionCategory::network);
    ledger.line(QStringLiteral("deliver ") + payload.value("n").toString() + QLatin1Char(' ') +
                key);
    co_return;
  });
  awaitTask(outbox->init());
  takeNotices();
  const auto drainOnce = [&] {
    try {
      return awaitTask(outbox->drain());
    } catch (const OutboxStoreError&) {
      return false;
    }
  };
  if (last) {
    for (int tries = 0; tries < 200 && (!drainOnce() || outbox->pendingCount() > 0); ++tries)
      pause(20ms);
    outbox.reset();
    return 0;
  }
  const QString prefix = QStringLiteral("%1.%2.").arg(user).arg(::getpid());
  for (int i = 0; !gStop; ++i) {
    const QString name = prefix + QString::number(i);
    const QString key = outbox->issueKey();
    try {
      awaitTask(outbox->enqueue("x", {{"n", name}}, key));
      ledger.line(QStringLiteral("ack ") + name + QLatin1Char(' ') + key);
    } catch (const OutboxStoreError&) {
      // Not stored: the feature tells the user, who still has the work in hand.
    }
    if (i % 3 == 2) drainOnce();
    if (random.bounded(4) == 0) pause(1ms);
  }
  outbox.reset();
  return 0;
}

// ---- The campaign. ----

struct Faults {
  int runs = 0;
  int sigkill = 0, beforeWrite = 0, betweenWrites = 0, insideWrite = 0, cleanEnds = 0;
  int journalCut = 0, journalFlipped = 0, mainCut = 0, mainFlipped = 0, openedAfterKill = 0,
      heldWhileClosing = 0, indexMissesRows = 0, definitionChanged = 0;
  int kills() const { return sigkill + beforeWrite + betweenWrites + insideWrite; }
};

// The journal or log that SQLite keeps beside the database, whichever is there.
QString journalOf(const QString& db) {
  for (const char* suffix : {"-journal", "-wal"})
    if (QFile::exists(db + QLatin1String(suffix))) return db + QLatin1String(suffix);
  return {};
}

// Another program that opens the file: the way SQLite opens it, through a connection of its own.
// `hold`: it keeps a lock until it goes, the write lock or a read transaction.
class OtherProgram {
 public:
  enum class Hold { nothing, writeLock, readTransaction };
  explicit OtherProgram(const QString& db, Hold hold = Hold::nothing) {
    sqlite3_open_v2(QFile::encodeName(db).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (hold == Hold::writeLock) sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (hold == Hold::readTransaction)
      sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM ops", nullptr, nullptr, nullptr);
  }
  // Runs `statements` through this connection; false when one fails.
  bool exec(std::initializer_list<const char*> statements) {
    for (const char* sql : statements)
      if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    return true;
  }
  ~OtherProgram() {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

class Campaign {
 public:
  Campaign(QString self, QString dir, bool damaging, quint32 seed)
      : self_(std::move(self)),
        db_(dir + QStringLiteral("/outbox.sqlite")),
        ledger_(dir + QStringLiteral("/ledger.txt")),
        damaging_(damaging),
        random_(seed) {}

  void run(int kills) {
    while (faults_.kills() < kills) round();
    for (qint64 user : {kUsers[0], kUsers[1]}) {
      QProcess last;
      start(last, user, true, {});
      last.waitForFinished(120000);
    }
  }

  const Faults& faults() const { return faults_; }
  const QString& db() const { return db_; }
  const QString& ledger() const { return ledger_; }

 private:
  static constexpr qint64 kUsers[2] = {7, 8};

  void start(QProcess& process, qint64 user, bool last, const WriteKill& kill) {
    ++faults_.runs;
    // The writers' console lines (a replay kept, a copy set aside) would bury the figures.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(self_, {"--writer", db_, ledger_, QString::number(user), last ? "1" : "0",
                          QString::number(kill.at), QString::number(int(kill.point)),
                          QString::number(kill.seed)});
    process.waitForStarted();
  }

  WriteKill drawKill() {
    WriteKill kill;
    if (random_.bounded(2) == 0) return kill;  // only a SIGKILL can end it
    kill.at = 1 + long(random_.bounded(400));
    kill.point = WriteKill::Point(random_.bounded(3));
    kill.seed = random_.generate();
    return kill;
  }

  // Both writers run; each is killed at a random moment, by its file layer or by SIGKILL, or
  // (rarely) asked to end cleanly. With damage, the files are harmed once both are gone, and the
  // writers run one after the other: two clients on one file at once is what the client's
  // one-instance lock rules out, and a copy one of them set aside in the middle of the other's
  // writes would be counted as damage found when it was none.
  void round() {
    QProcess writers[2];
    const bool holdWhileClosing = damaging_ && random_.bounded(10) == 0;
    const bool together = !damaging_;
    if (together)
      for (int i = 0; i < 2; ++i) start(writers[i], kUsers[i], false, drawKill());
    std::unique_ptr<OtherProgram> holder;
    const int first = int(random_.bounded(2));
    for (int i : {first, 1 - first}) {
      QProcess& writer = writers[i];
      if (!together) start(writer, kUsers[i], false, drawKill());
      pause(std::chrono::milliseconds(20 + random_.bounded(400)));
      const bool clean = holdWhileClosing && i == first;
      if (clean)
        holder = std::make_unique<OtherProgram>(db_, random_.bounded(2) == 0
                                                         ? OtherProgram::Hold::writeLock
                                                         : OtherProgram::Hold::readTransaction);
      if (writer.state() == QProcess::Running)
        ::kill(pid_t(writer.processId()), clean ? SIGTERM : SIGKILL);
      writer.waitForFinished(60000);
      if (writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == kLayerExit) {
        const WriteKill::Point point = WriteKill::Point(writer.arguments().value(6).toInt());
        ++(point == WriteKill::Point::before  ? faults_.beforeWrite
           : point == WriteKill::Point::after ? faults_.betweenWrites
                                              : faults_.insideWrite);
      } else if (clean) {
        ++faults_.cleanEnds;
        ++faults_.heldWhileClosing;
      } else {
        ++faults_.sigkill;
      }
    }
    holder.reset();
    if (damaging_) harm();
  }

  void harm() {
    switch (random_.bounded(10)) {  // 0-2: nothing
      case 3:
        faults_.journalCut += damageFile(journalOf(db_), true, random_);
        break;
      case 4:
        faults_.journalFlipped += damageFile(journalOf(db_), false, random_);
        break;
      case 5:
        faults_.mainCut += damageFile(db_, true, random_);
        break;
      case 6:
        faults_.mainFlipped += damageFile(db_, false, random_);
        break;
      case 7:
        OtherProgram{db_};
        ++faults_.openedAfterKill;
        break;
      case 8:
        // What SQLite's quick check passes: the user index misses one user's rows (as after a
        // lost page write), with a definition that says it holds them all.
        faults_.indexMissesRows += OtherProgram{db_}.exec(
            {"DROP INDEX ops_by_user",
             random_.bounded(2) == 0
                 ? "CREATE INDEX ops_by_user ON ops (user_id) WHERE user_id <> 7"
                 : "CREATE INDEX ops_by_user ON ops (user_id) WHERE user_id <> 8",
             "PRAGMA writable_schema = ON",
             "UPDATE sqlite_master SET sql = 'CREATE INDEX ops_by_user ON ops (user_id)'"
             " WHERE name = 'ops_by_user'",
             "PRAGMA writable_schema = OFF"});
        break;
      case 9:
        // A byte of the queue table's definition changed: both of SQLite's checks pass.
        faults_.definitionChanged += OtherProgram{db_}.exec(
            {"PRAGMA writable_schema = ON",
             "UPDATE sqlite_master SET sql = replace(sql, 'attempts', 'attemptz')"
             " WHERE name = 'ops'",
             "PRAGMA writable_schema = OFF"});
        break;
    }
  }

  QString self_;
  QString db_;
  QString ledger_;
  bool damaging_;
  QRandomGenerator random_;
  Faults faults_;
};

QString loadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("unknown");
  return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

}  // namespace

int main(int argc, char** argv) {
  installLayer();
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.value(1) == QLatin1String("--writer")) {
    gKill.at = args.value(6).toLong();
    gKill.point = WriteKill::Point(args.value(7).toInt());
    gKill.seed = args.value(8).toUInt();
    return runWriter(args.value(2), args.value(3), args.value(4).toLongLong(),
                     args.value(5) == QLatin1String("1"));
  }
  // The campaign itself writes nothing through the layer.
  gKill.at = 0;

  const int kills = args.size() > 1 ? args[1].toInt() : 1000;
  const bool damaging = args.value(2) == QLatin1String("damage");
  const quint32 seed = args.size() > 3 ? args[3].toUInt() : 1;
  QTemporaryDir dir;
  QTextStream out(stdout);
  out << "load average before: " << loadAverage() << "\n";
  out.flush();
  QElapsedTimer took;
  took.start();
  Campaign campaign(app.applicationFilePath(), dir.path(), damaging, seed);
  campaign.run(kills);
  const QString loadAfter = loadAverage();

  const LedgerOutcome o = readLedger(campaign.ledger(), campaign.db());
  const Faults& f = campaign.faults();

  out << "mode " << (damaging ? "damage" : "crash") << ", seed " << seed << ", " << f.runs
      << " writer runs in " << took.elapsed() / 1000 << " s, load average after: " << loadAfter
      << "\n"
      << "kills " << f.kills() << ": SIGKILL " << f.sigkill << ", before a write " << f.beforeWrite
      << ", between two writes " << f.betweenWrites << ", inside a write " << f.insideWrite
      << "; clean ends " << f.cleanEnds << "\n";
  if (damaging)
    out << "damage: journal cut " << f.journalCut << ", journal byte flipped " << f.journalFlipped
        << ", database cut " << f.mainCut << ", database byte flipped " << f.mainFlipped
        << ", opened by another program after a kill " << f.openedAfterKill
        << ", held by another program while a writer closed " << f.heldWhileClosing
        << ", index missing a user's rows " << f.indexMissesRows << ", table definition changed "
        << f.definitionChanged << "\n";
  out << "operations acknowledged              " << o.acknowledged << "\n"
      << "delivered once                       " << o.deliveredOnce << "\n"
      << "delivered again before removal       " << o.againBeforeRemoval << " (same key)\n"
      << "applied twice (another key, 0)       " << o.appliedTwice << "\n"
      << "set aside                            " << o.setAside << " copies"
      << (damaging ? "" : " (must be 0)") << ", " << o.untold
      << " never told (must be 0); notices told " << o.told << ", naming " << o.toldOperations
      << " operations (a copy with a damaged log names none)\n"
      << "lost and told (in a told copy)       " << o.lostAndTold << "\n"
      << "lost, a told copy unreadable         " << o.lostToldUnread << "\n"
      << "lost silently (must be 0)            " << o.lostSilently << " (" << o.leftInFile
      << " left in the file after the last drain)\n"
      << "delivered again after removal (0)    " << o.againAfterRemoval << "\n";
  if (damaging)
    out << "changed inside a record by a flip: delivered under another name or key "
        << o.changedDelivered << ", left in the file under another owner " << o.changedLeft
        << ", dropped as unreadable " << o.dropped << "\n";
  const bool ok = o.lostSilently == 0 && o.againAfterRemoval == 0 && o.appliedTwice == 0 &&
                  o.untold == 0 && (damaging || o.setAside == 0);
  return ok ? 0 : 1;
}
