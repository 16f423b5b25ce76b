// Prints how long the program takes from exec to the first frame of its first page, and the most
// memory it holds by then and a second later, beside the smallest Qt Quick window built in the
// same tree: for the sign-in page (nobody signed in) and for the dashboard (a remembered session),
// 20 pairs each (or as many as the first argument says; after one pair that warms the disk cache),
// the two programs started one after the other in alternating order, medians and the median of the
// pairs' ratios. The smallest window is the floor: its own time stands beside each ratio, and the
// load average before and after each set of pairs below it. A ratio means little on a busy
// machine (every program waits for a processor, which pulls each ratio towards 1): when the load
// is above half the cores, the figures come with a warning.
//
// The program talks to a demo server that the benchmark starts on a free port, and reads the
// keyring at start-up: run this inside the test session,
//   scripts/run-tests.sh --run build/tests/bench_startup
// Offscreen, and also under X when there is a display (or only under the platform that
// QT_QPA_PLATFORM names), so this prints both:
//   scripts/run-tests.sh --run xvfb-run -a build/tests/bench_startup
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "core/preference/keychain_secret_store.h"
#include "support/fake_server/fake_auth.h"
#include "support/session/await_task.h"

namespace {

int pairs = 20;
const QByteArray kAesKey = "TarvoltDemoKey16";
const QByteArray kTokenSecret = "start-up benchmark";

struct Start {
  double firstFrameMs = 0;
  long firstFrameKiB = 0;
  long settledKiB = 0;
  QString location;
};

qint64 monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

std::optional<Start> startOnce(const QString& program, const QProcessEnvironment& env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  const qint64 before = monotonicNs();
  process.start(program, {});
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    return std::nullopt;
  }
  Start start;
  bool framed = false, settled = false;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.value(0) == "first-frame" && words.size() == 3) {
      start.firstFrameMs = (words[1].toLongLong() - before) / 1e6;
      start.firstFrameKiB = words[2].toLong();
      framed = true;
    } else if (words.value(0) == "location" && words.size() == 2) {
      start.location = QString::fromUtf8(words[1]);
    } else if (words.value(0) == "settled" && words.size() == 2) {
      start.settledKiB = words[1].toLong();
      settled = true;
    }
  }
  if (!framed || !settled) {
    QTextStream(stderr) << program << " gave no first frame:\n"
                        << process.readAllStandardError().right(2000) << "\n";
    return std::nullopt;
  }
  return start;
}

// The load average over 1, 5 and 15 minutes.
struct Load {
  double last[3] = {0, 0, 0};
  bool known = false;
};

Load loadNow() {
  Load load;
  load.known = getloadavg(load.last, 3) == 3;
  return load;
}

QString loadText(const Load& load) {
  if (!load.known) return QStringLiteral("unknown");
  return QStringLiteral("%1 %2 %3")
      .arg(load.last[0], 0, 'f', 2)
      .arg(load.last[1], 0, 'f', 2)
      .arg(load.last[2], 0, 'f', 2);
}

double median(QList<double> values) {
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  if (n == 0) return 0;
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// 20 pairs of the client and the floor under `env`; prints the two lines of figures.
bool measure(const QString& title, const QProcessEnvironment& env, QTextStream& out) {
  const QString client = QStringLiteral(TARVOLT_PROBE_CLIENT);
  const QString minimal = QStringLiteral(TARVOLT_PROBE_MINIMAL);
  const int cores = QThread::idealThreadCount();
  const Load before = loadNow();
  const std::optional<Start> warm = startOnce(client, env);
  if (!warm || !startOnce(minimal, env)) return false;

  QList<double> clientMs, minimalMs, ratioMs, clientMiB, minimalMiB, ratioMem;
  for (int i = 0; i < pairs; ++i) {
    std::optional<Start> a, b;
    if (i % 2) {
      b = startOnce(minimal, env);
      a = startOnce(client, env);
    } else {
      a = startOnce(client, env);
      b = startOnce(minimal, env);
    }
    if (!a || !b) return false;
    clientMs << a->firstFrameMs;
    minimalMs << b->firstFrameMs;
    ratioMs << a->firstFrameMs / b->firstFrameMs;
    clientMiB << a->settledKiB / 1024.0;
    minimalMiB << b->settledKiB / 1024.0;
    ratioMem << double(a->settledKiB) / double(b->settledKiB);
  }

  const Load after = loadNow();
  const auto figure = [&out](double value, int width, const char* unit) {
    out << qSetFieldWidth(width) << QString::number(value, 'f', 1) << qSetFieldWidth(0) << unit;
  };
  const auto ratio = [&out](double value) {
    out << qSetFieldWidth(8) << QString::number(value, 'f', 2) << qSetFieldWidth(0) << "x\n";
  };
  out << title << " (" << warm->location << "), platform "
      << env.value(QStringLiteral("QT_QPA_PLATFORM")) << ", " << pairs << " pairs, medians\n";
  out << "                       client      floor      ratio (median of pairs)\n";
  out << "exec -> first frame  ";
  figure(median(clientMs), 8, " ms");
  figure(median(minimalMs), 8, " ms");
  ratio(median(ratioMs));
  out << "peak memory          ";
  figure(median(clientMiB), 8, " MiB");
  figure(median(minimalMiB), 7, " MiB");
  ratio(median(ratioMem));
  out << "load average (1, 5, 15 min): " << loadText(before) << " before, " << loadText(after)
      << " after, " << cores << " cores\n";
  // Half the cores: each start keeps a few threads busy beside the demo server and the keyring,
  // and past that the starts queue for a processor, so the floor slows as much as the client.
  const double limit = cores / 2.0;
  const double highest = std::max(before.last[0], after.last[0]);
  if (!before.known || !after.known)
    out << "WARNING: the load average is unknown; quote these ratios with care\n";
  else if (highest > limit)
    out << "WARNING: the load average (" << QString::number(highest, 'f', 2) << ") is above "
        << QString::number(limit, 'f', 1) << ", half of the " << cores
        << " cores: the programs waited for a processor, which pulls every ratio towards 1 (the "
           "floor's own time shows how much); these ratios do not compare with figures taken at "
           "rest\n";
  out.flush();
  return true;
}

// The session a user who signed in before left in the keyring (none: signed out).
bool rememberSession(std::optional<QJsonObject> tokens) {
  KeychainSecretStore keychain;
  try {
    for (const char* key : {"ACCESS_TOKEN", "REFRESH_TOKEN"}) {
      const QString name = QString::fromLatin1(key);
      if (tokens)
        awaitTask(keychain.write(name, tokens->value(name.toLower()).toString()));
      else
        awaitTask(keychain.remove(name));
    }
  } catch (const std::exception& e) {
    QTextStream(stderr) << "the keyring: " << e.what() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  // The number of pairs may be given (fewer for a quick look).
  if (argc > 1) pairs = std::max(1, QByteArray(argv[1]).toInt());

  // The program's own files (its settings, its queue, the single-copy lock) in a folder of the
  // benchmark's, kept across the starts as a user's are; one folder for each first page.
  QTemporaryDir home;
  QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
  QStringList platforms;
  if (base.contains(QStringLiteral("QT_QPA_PLATFORM")))
    platforms << base.value(QStringLiteral("QT_QPA_PLATFORM"));
  else
    platforms << QStringLiteral("offscreen");
  if (platforms.size() == 1 && platforms.first() == QLatin1String("offscreen") &&
      !base.contains(QStringLiteral("QT_QPA_PLATFORM")) &&
      !base.value(QStringLiteral("DISPLAY")).isEmpty())
    platforms << QStringLiteral("xcb");

  // The demo server on a port of the benchmark's, with a signing secret the benchmark shares.
  const quint16 port = freePort();
  const QString address = QStringLiteral("http://127.0.0.1:%1").arg(port);
  const QString assets = home.filePath(QStringLiteral("assets"));
  QDir().mkpath(assets);
  {
    QFile env(QDir(assets).filePath(QStringLiteral(".env")));
    if (!env.open(QIODevice::WriteOnly)) return 1;
    env.write(QStringLiteral("API_BASE_URL=%1\nSSE_URL=%1/app/v1/events\nAES_KEY=%2\n"
                             "SENTRY_DSN=\nCONNECTION_TIMEOUT=10\nRECEIVE_TIMEOUT=30\n")
                  .arg(address, QString::fromLatin1(kAesKey))
                  .toUtf8());
  }
  QProcess server;
  server.setProcessChannelMode(QProcess::MergedChannels);
  server.start(QStringLiteral(TARVOLT_FAKE_SERVER),
               {"--env", QDir(assets).filePath(QStringLiteral(".env")), "--port",
                QString::number(port), "--token-secret", QString::fromLatin1(kTokenSecret),
                "--access-ttl", "86400", "--notify-every", "0"});
  QByteArray said;
  while (!said.contains("listening") && server.waitForReadyRead(10000)) said += server.readAll();
  if (!said.contains("listening")) {
    QTextStream(stderr) << "the demo server did not start: " << said << "\n";
    return 1;
  }
  FakeAuth auth(kAesKey, kTokenSecret);
  auth.addUser({1, QStringLiteral("admin"), QStringLiteral("admin123"), QString()});
  auth.setAccessLifetimeSeconds(86400);
  const FakeAuth::Outcome signIn =
      auth.login({{"grant_type", "password"},
                  {"username", "admin"},
                  {"password", FakeAuth::encryptPassword(kAesKey, QStringLiteral("admin123"))}});
  if (signIn.status != 200) return 1;

  int status = 0;
  for (const QString& platform : platforms) {
    for (const bool signedIn : {false, true}) {
      QProcessEnvironment env = base;
      env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
      env.insert(QStringLiteral("TARVOLT_ASSET_DIR"), assets);
      const QString profile =
          home.filePath(signedIn ? QStringLiteral("dashboard") : QStringLiteral("sign-in"));
      env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile + QStringLiteral("/config"));
      env.insert(QStringLiteral("XDG_CACHE_HOME"), profile + QStringLiteral("/cache"));
      env.insert(QStringLiteral("XDG_DATA_HOME"), profile + QStringLiteral("/data"));
      if (!rememberSession(signedIn ? std::optional(signIn.reply) : std::nullopt) ||
          !measure(signedIn ? QStringLiteral("dashboard, remembered session")
                            : QStringLiteral("sign-in page"),
                   env, out)) {
        status = 1;
        break;
      }
    }
  }
  rememberSession(std::nullopt);
  server.kill();
  server.waitForFinished();
  return status;
}
